#!/usr/bin/env bash
# Makes the seed corpus of the fuzz targets: saved worlds from quorvel-sim,
# and files crafted from them (values that are not finite or out of the
# usual range, refused headers, short and over-long files), and texts for
# the dialog fields. The corpus is kept in the tree; run this to remake it.
#   make-corpus.sh path/to/quorvel-sim
set -euo pipefail
sim=${1:?usage: make-corpus.sh path/to/quorvel-sim}
here=$(cd "$(dirname "$0")" && pwd)
reader=$here/corpus/reader
fields=$here/corpus/fields
rm -rf "$reader" "$fields"
mkdir -p "$reader" "$fields"

world() { # name, then the runner's options
  local name=$1
  shift
  "$sim" "$@" --save "$reader/$name"
}

# Little-endian bytes given as hex pairs, written over the file at an offset.
put() { # file offset hex...
  local file=$1 offset=$2
  shift 2
  local escaped=""
  for byte in "$@"; do
    escaped+="\\x$byte"
  done
  printf "$escaped" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}
nan=(00 00 00 00 00 00 f8 7f)
inf=(00 00 00 00 00 00 f0 7f)
minus_inf=(00 00 00 00 00 00 f0 ff)
big=(9c 75 00 88 3c e4 37 7e)        # 1e300
largest=(ff ff ff ff ff ff ef 7f)    # the largest double
tiny=(01 00 00 00 00 00 00 00)       # the smallest subnormal
minus_zero=(00 00 00 00 00 00 00 80)

# Saved worlds of 3 to 100 members and 8 to 32 nodes.
world world-3x8.sim --seed 11 --population 3 --cycles 200
world world-25x8.sim --seed 12 --cycles 1000
world world-100x8.sim --seed 13 --population 100 --cycles 300
world world-10x16-intercourse.sim --seed 14 --population 10 --nodes 16 --intercourse --cycles 100
world world-4x32.sim --seed 15 --population 4 --nodes 32 --cycles 50
world world-6x12-mutation0.sim --seed 16 --population 6 --nodes 12 --initial-mutation 0 --cycles 30

base=$reader/world-3x8.sim
record=172
m0=104
m1=$((104 + record))
m2=$((104 + 2 * record))
craft() { # name: a copy of the 3-member world to patch
  cp "$base" "$reader/$1"
  echo "$reader/$1"
}

# An empty world: the fixed part with a member count of 0.
head -c 104 "$base" > "$reader/empty.sim"
put "$reader/empty.sim" 98 00 00

f=$(craft not-finite.sim)
put "$f" 30 "${nan[@]}"                     # drag
put "$f" 10 "${inf[@]}"                     # visual range
put "$f" $((m0 + 0)) "${nan[@]}"            # x
put "$f" $((m1 + 24)) "${minus_inf[@]}"     # vy
put "$f" $((m1 + 40)) "${inf[@]}"           # energy
put "$f" $((m2 + 32)) "${nan[@]}"           # heading
put "$f" $((m2 + 52)) "${nan[@]}"           # generation

f=$(craft extremes.sim)
put "$f" $((m0 + 0)) "${big[@]}"            # x
put "$f" $((m0 + 16)) "${largest[@]}"       # vx
put "$f" $((m0 + 32)) "${big[@]}"           # heading
put "$f" $((m1 + 40)) "${tiny[@]}"          # energy
put "$f" $((m1 + 48)) ff ff ff 7f           # age: the largest int32
put "$f" $((m2 + 40)) "${minus_zero[@]}"    # energy
put "$f" $((m2 + 52)) "${largest[@]}"       # generation
put "$f" 94 ff ff ff 7f                     # cycle: the largest int32
put "$f" 100 00 80                          # redraw interval -32768
put "$f" 18 00 00 00 80                     # breeding age: the least int32

f=$(craft settings.sim)
put "$f" 46 00 00 00 00 00 00 00 00         # radius 0
put "$f" 10 00 00 00 00 00 00 00 00         # visual range 0
put "$f" 2 "${big[@]}"                      # brain drain
put "$f" 86 "${minus_inf[@]}"               # gravity
put "$f" 100 00 00                          # redraw interval 0
put "$f" 102 02 00                          # intercourse 2

f=$(craft outputs-and-flags.sim)
put "$f" $((m0 + 156)) 05 00 ff ff ff 7f 00 80   # node outputs 5, -1, 32767, -32768
put "$f" $((m0 + 164)) 07 00 fd ff 01 00 00 80   # input flags

# (A byte beyond a whole world makes its length odd: the target adds the
# human glidon to such inputs.)

# Two members touching back to back, old enough to mate, with Intercourse on.
f=$(craft mating.sim)
put "$f" 102 01 00
zero=(00 00 00 00 00 00 00 00)
for m in $m0 $m1; do
  put "$f" $((m + 0)) "${zero[@]}"         # x
  put "$f" $((m + 16)) "${zero[@]}"        # vx
  put "$f" $((m + 24)) "${zero[@]}"        # vy
  put "$f" $((m + 48)) 64 00 00 00         # age 100
done
put "$f" $((m0 + 8)) "${zero[@]}"                      # y 0, heading 0
put "$f" $((m0 + 32)) "${zero[@]}"
put "$f" $((m1 + 8)) 7b 14 ae 47 e1 7a 84 bf           # y -0.01
put "$f" $((m1 + 32)) 18 2d 44 54 fb 21 09 40          # heading pi

# Every member about to die, so the dead are replaced in the first cycle.
f=$(craft dying.sim)
for m in $m0 $m1 $m2; do
  put "$f" $((m + 40)) "${tiny[@]}"
done

cat "$base" > "$reader/trailing-bytes.sim"
head -c 51 /dev/zero | tr '\0' 'Q' >> "$reader/trailing-bytes.sim"
head -c $((m1 + 100)) "$base" > "$reader/short.sim"

f=$(craft nodes-7.sim); put "$f" 0 07 00
f=$(craft nodes-33.sim); put "$f" 0 21 00
f=$(craft count-2.sim); put "$f" 98 02 00
f=$(craft count-minus-1.sim); put "$f" 98 ff ff
f=$(craft count-1001.sim); put "$f" 98 e9 03
# The largest world announced by a header alone: 1000 members of 32 nodes.
head -c 104 "$base" > "$reader/header-1000x32.sim"
put "$reader/header-1000x32.sim" 0 20 00
put "$reader/header-1000x32.sim" 98 e8 03

# Texts of the dialog fields: the first byte chooses the dialog (0 Glidon
# Properties, 1 Edit Glidon, 2 Animat Properties, 3 Welcome, 4 Edit Animat)
# and, in its higher bits, the ticks; then one line per edit field.
text() { # name first-byte lines...
  local name=$1 first=$2
  shift 2
  { printf "\\x$first"; printf '%s\n' "$@" | head -c -1; } > "$fields/$name"
}
text glidon-defaults 00 0.0001 0.05 0.0001 0.0001 0.0005 0.002 0.1 0.8 0.02
text glidon-edges 08 " +1e308 " "-0" ".5" "1." "2E-400" " 7 	" "1e309" "0.25" "1"
text glidon-words 00 nan inf "0x10" "1,5" "- 1" "1e" "++1" "" "0.3"
text edit-glidon 01 123 0.75 7
text edit-glidon-limits 01 2147483647 -1.7976931348623157e308 -2147483648
text animat-properties 12 -1 0.5 3 16 1e-4
text animat-limits 02 65535 10 +24 99999 -0.0
text animat-outside 0a 65536 10.000000000000002 25 -1 5
text welcome 23 25 0.5 100
text welcome-blanks 03 "  1000	" "" ""
text edit-animat f4 0.5 2
text edit-animat-floats 04 3.4028235e38 -3.4028236e38
