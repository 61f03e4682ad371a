#!/usr/bin/env bash
# Fetches Debian's current amd64 kernel for virtual machines into DIR
# without installing it (the guest boots it; this machine keeps its own)
# and prints the path of its vmlinuz. That flavour, not the generic one:
# its image is compressed with LZ4, which bochs unpacks in seconds, where
# the generic image's XZ takes it two minutes; and it starts fewer drivers.
set -euo pipefail
if (($# != 1)); then
  echo "usage: fetch_kernel.sh DIR" >&2
  exit 2
fi
dir=$1
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# The versioned package that the metapackage names today.
package=$(apt-cache depends linux-image-cloud-amd64 | awk '$1 == "Depends:" && $2 ~ /^linux-image-/ { print $2; exit }')
if [[ -z $package ]]; then
  echo "fetch_kernel.sh: apt names no kernel for linux-image-cloud-amd64" >&2
  exit 1
fi
existing=("$dir/$package"/boot/vmlinuz-*)
if [[ ! -f ${existing[0]} ]]; then
  (cd "$dir" && apt-get download -q "$package" >&2)
  debs=("$dir/$package"_*.deb)
  # Only the kernel: the modules are most of the package, and the guest
  # loads none.
  mkdir -p "$dir/$package"
  dpkg-deb --fsys-tarfile "${debs[0]}" | tar -x -C "$dir/$package" --wildcards './boot/vmlinuz-*'
  rm -f "${debs[@]}"
fi
kernels=("$dir/$package"/boot/vmlinuz-*)
if [[ ! -f ${kernels[0]} ]]; then
  echo "fetch_kernel.sh: $package holds no boot/vmlinuz" >&2
  exit 1
fi
echo "${kernels[0]}"
