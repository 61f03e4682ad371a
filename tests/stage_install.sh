#!/usr/bin/env bash
# Installs the build in $1 below the prefix $2, as a user would. In a cross
# build the installed programs are started by the emulator: each is moved
# aside and a script that starts it under the emulator takes its place.
set -euo pipefail
cmake --install "$1" --prefix "$2" >/dev/null
if [[ -n ${DEFINE_TEST_EMULATOR:-} ]]; then
  for program in bin/define lib/define/define-complete; do
    mv "$2/$program" "$2/$program.real"
    printf '#!/bin/sh\nexec %s %q "$@"\n' "$DEFINE_TEST_EMULATOR" "$2/$program.real" >"$2/$program"
    chmod +x "$2/$program"
  done
fi
