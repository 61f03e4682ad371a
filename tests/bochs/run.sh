#!/usr/bin/env bash
# Runs a static x86-64 test program as the only program of a machine that
# bochs emulates with an AVX-512 processor, prints what it wrote, and exits
# with its exit status:
#
#   run.sh [-e NAME=VALUE]... KERNEL INIT TEST_BINARY [ARG...]
#
# KERNEL is a Linux bzImage (fetch_kernel.sh gets Debian's), INIT the
# static first process built from guest_init.cpp. Each -e puts NAME=VALUE
# in the test's environment, unless the kernel takes it as its own setting
# (-e loglevel=8 shows the whole boot when the guest does not report). It
# prints only the test's output when the test ends. Needs bochs, bochs-sdl,
# bochsbios, vgabios, isolinux, syslinux-common, xorriso and cpio;
# downloads and installs nothing.
set -euo pipefail

usage() {
  echo "usage: run.sh [-e NAME=VALUE]... KERNEL INIT TEST_BINARY [ARG...]" >&2
  exit 2
}

# Words of the kernel's command line: a double quote around a word with a
# space or tab; a double quote or a line break inside cannot be carried.
quote_word() {
  case $1 in
    *'"'* | *$'\n'*)
      echo "run.sh: cannot pass $1 on the kernel command line" >&2
      exit 2
      ;;
    *[[:blank:]]*) printf '"%s"' "$1" ;;
    *) printf '%s' "$1" ;;
  esac
}

environment=()
while (($#)) && [[ $1 == -e ]]; do
  (($# >= 2)) || usage
  [[ $2 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] || usage
  environment+=("$2")
  shift 2
done
(($# >= 3)) || usage
kernel=$1 init=$2 test=$3
shift 3
# The kernel passes its first process at most 32 arguments (its own name
# among them) and 32 environment words (HOME and TERM among them), and
# panics on more.
if (($# > 31 || ${#environment[@]} > 30)); then
  echo "run.sh: at most 31 arguments and 30 environment words reach the test" >&2
  exit 2
fi
for file in "$kernel" "$init" "$test"; do
  if [[ ! -f $file ]]; then
    echo "run.sh: no file $file" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The initramfs: the first process, the test, and the mount points.
mkdir -p "$work/root/dev" "$work/root/proc" "$work/iso/isolinux"
cp "$init" "$work/root/init"
cp "$test" "$work/root/test"
chmod 755 "$work/root/init" "$work/root/test"
(cd "$work/root" && find . -mindepth 1 | LC_ALL=C sort | cpio --quiet -o -H newc -R 0:0) >"$work/iso/initrd"
cp "$kernel" "$work/iso/vmlinuz"

# Quiet, no mitigations to patch in, no reboot loop when the kernel panics
# (the emulator would boot the test again and again). The kernel saves the
# vector registers in the compacted layout when XSAVES or XSAVEC is there,
# but bochs gives the size of the standard layout for it: the kernel then
# turns off XSAVE, and AVX and AVX-512 with it, unless told to keep to the
# standard layout. The kernel's self-tests of its ciphers, which the test
# does not use, would take half of the boot. The initramfs is named here,
# before the test's words: isolinux would append it after them.
command_line="initrd=/initrd console=ttyS0 quiet loglevel=3 mitigations=off panic=0 clearcpuid=xsaves,xsavec"
command_line+=" cryptomgr.notests"
for word in "${environment[@]}"; do
  command_line+=" $(quote_word "$word")"
done
command_line+=" --"
for word in "$@"; do
  command_line+=" $(quote_word "$word")"
done
# The kernel keeps 2048 bytes of its command line, isolinux adds a few.
if ((${#command_line} > 2000)); then
  echo "run.sh: the arguments and environment make too long a kernel command line" >&2
  exit 2
fi

cp /usr/lib/ISOLINUX/isolinux.bin /usr/lib/syslinux/modules/bios/ldlinux.c32 "$work/iso/isolinux/"
cat >"$work/iso/isolinux/isolinux.cfg" <<EOF
DEFAULT test
PROMPT 0
TIMEOUT 0
LABEL test
  KERNEL /vmlinuz
  APPEND $command_line
EOF
xorriso -as mkisofs -quiet -o "$work/boot.iso" -b isolinux/isolinux.bin -c isolinux/boot.cat \
  -no-emul-boot -boot-load-size 4 -boot-info-table "$work/iso" 2>"$work/xorriso.log" || {
  cat "$work/xorriso.log" >&2
  exit 1
}

# No question on a panic (CI has no terminal to answer it), no sound, the
# serial line to a file. Debian builds bochs without the display that shows
# nothing; its own display is a VNC server open to the whole network, so
# the SDL display is taken instead, on SDL's driver that draws nowhere.
cat >"$work/bochsrc" <<EOF
display_library: sdl2
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
cpu: model=corei7_skylake_x, count=1
memory: guest=512, host=512
ata0-master: type=cdrom, path=$work/boot.iso, status=inserted
boot: cdrom
com1: enabled=1, mode=file, dev=$work/serial.txt
log: $work/bochs.log
speaker: enabled=0
sound: driver=dummy
panic: action=fatal
error: action=report
info: action=ignore
debug: action=ignore
EOF
: >"$work/serial.txt"

# Debian's bochs has the debugger built in, which stops before the first
# instruction: its first command lets the machine run. The time limit is
# only a safety net for a guest that hangs; a run takes a few minutes.
echo continue >"$work/debugger"
limit=1800
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout "$limit" bochs -q -f "$work/bochsrc" -rc "$work/debugger" </dev/null >"$work/bochs.out" 2>&1 &
bochs=$!
# The guest's last line, or the end of bochs when the guest powers off
# without one; tail follows the file until bochs is gone. After the last
# line the guest has nothing more to say, so bochs is not waited for.
status_line='^guest: test (exited with status|killed by signal) [0-9]+$'
report=$(grep -m1 -E "$status_line" < <(tail -n +1 -F --pid="$bochs" "$work/serial.txt" 2>/dev/null)) || true
if [[ -n $report ]] && kill -0 "$bochs" 2>/dev/null; then
  kill "$bochs"
fi
bochs_status=0
wait "$bochs" || bochs_status=$?

# What the test wrote, after what the processor runs and before how it ended.
sed -nE "/^guest: the processor /,\${/^guest: running /d;p;/$status_line/q}" "$work/serial.txt"
if [[ -z $report ]]; then
  if ((bochs_status == 124)); then
    echo "run.sh: bochs still ran after $limit seconds" >&2
  fi
  echo "run.sh: the guest did not report how the test ended; its serial output, then bochs's output and log:" >&2
  cat "$work/serial.txt" "$work/bochs.out" >&2
  grep -v 'RDMSR: Unknown register' "$work/bochs.log" | tail -40 >&2 || true
  exit 1
fi
if ! grep -qx 'guest: the processor runs AVX-512BW' "$work/serial.txt"; then
  echo "run.sh: the guest's processor does not run AVX-512BW" >&2
  exit 1
fi
if [[ $report =~ killed\ by\ signal\ ([0-9]+)$ ]]; then
  exit $((128 + BASH_REMATCH[1]))
fi
[[ $report =~ ([0-9]+)$ ]]
exit "${BASH_REMATCH[1]}"
