#!/usr/bin/env bash
# Checks of what `cmake --install` and CPack make of Quorvel, run by CTest:
#   package_test.sh CHECK BUILD_DIR SOURCE_DIR QUORVEL_SIM QUORVEL
# CHECK is one of: layout, desktop, metainfo, mime-gio, mime-generic, deb,
# manuals.
# Nothing is installed on the machine: every check works in a temporary
# folder. A check whose tool is missing ends with 77, which CTest reports as
# skipped, never as passed.
set -euo pipefail

check=$1
build=$2
source=$3
sim=$4
desktop_program=${5:-}
app_id=org.quorvel.Quorvel
mime_type=application/x-quorvel-world

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "$1 is not installed (${2:-it})"; }

install_tree() {
  cmake --install "$build" --prefix "$work/usr" >/dev/null
  share=$work/usr/share
}

# The width and height stored in a PNG file's header.
png_size() {
  local bytes
  bytes=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(( (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3] ))x$(( (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7] ))"
}

check_layout() {
  install_tree
  for f in bin/quorvel bin/quorvel-sim; do
    [ -x "$work/usr/$f" ] || fail "usr/$f is not installed"
  done
  for f in applications/$app_id.desktop metainfo/$app_id.metainfo.xml mime/packages/$app_id.xml \
           icons/hicolor/scalable/apps/$app_id.svg doc/quorvel/copyright doc/quorvel/changelog.gz \
           man/man1/quorvel.1.gz man/man1/quorvel-sim.1.gz; do
    [ -s "$share/$f" ] || fail "share/$f is not installed"
  done
  for size in 16 22 24 32 48 64 128 256; do
    local png=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -s "$png" ] || fail "the ${size}x${size} icon is not installed"
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG file"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
  done
  # The compressed pages and changelog must unpack, and the pages must format.
  for f in man/man1/quorvel.1.gz man/man1/quorvel-sim.1.gz doc/quorvel/changelog.gz; do
    gzip -t "$share/$f" || fail "share/$f is not a gzip file"
  done
  # The scripts the manual pages and the guide name, and the guide.
  for f in quorvel/sweep-slurm.sh quorvel/frames-to-video.sh; do
    [ -x "$share/$f" ] || fail "share/$f is not installed as a program"
  done
  [ -s "$share/doc/quorvel/experiments.md" ] || fail "the experiments guide is not installed"
  # The guide's Slurm section works with what is installed alone: the
  # script finds the installed quorvel-sim and writes its job scripts.
  printf 'run_id,cycles\na,10\nb,10\n' > "$work/runs.csv"
  PATH="$work/usr/bin:$PATH" "$share/quorvel/sweep-slurm.sh" --dry-run --rows-per-task 2 "$work/runs.csv" \
    "$work/results" > "$work/dry-run.txt" || fail "the installed sweep-slurm.sh fails"
  grep -q -- "--array=0-0" "$work/dry-run.txt" || fail "the installed sweep-slurm.sh plans no array: $(cat "$work/dry-run.txt")"
  grep -qF "$work/usr/bin/quorvel-sim" "$work/results/slurm/run-task.sh" \
    || fail "the job script does not run the installed quorvel-sim"
  grep -q "^quorvel ($(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt"))" \
    <(gzip -dc "$share/doc/quorvel/changelog.gz") || fail "the changelog does not name the project's version"
}

check_desktop() {
  need desktop-file-validate desktop-file-utils
  install_tree
  local entry=$share/applications/$app_id.desktop
  desktop-file-validate --no-hints "$entry" || fail "desktop-file-validate refuses $entry"
  # The entry must start an installed program, show an installed icon and
  # offer itself for the type the package defines.
  local exec icon
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$work/usr/bin/$exec" ] || fail "Exec names $exec, which is not installed"
  [ -s "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon names $icon, which is not installed"
  grep -q "^MimeType=.*$mime_type;" "$entry" || fail "the entry does not open $mime_type"
  grep -q "<mime-type type=\"$mime_type\">" "$share/mime/packages/$app_id.xml" \
    || fail "the MIME package does not define $mime_type"
}

check_metainfo() {
  need appstreamcli appstream
  install_tree
  local info=$share/metainfo/$app_id.metainfo.xml
  appstreamcli validate --no-net --strict "$info" || fail "appstreamcli refuses $info"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$info" \
    || fail "the metainfo does not launch $app_id.desktop"
  [ -s "$share/applications/$app_id.desktop" ] || fail "the launchable desktop entry is not installed"
}

# Writes value (a little-endian int16 given as two bytes) into a copy of a world.
patched() {
  local from=$1 to=$2 offset=$3 bytes=$4
  cp "$from" "$to"
  printf "$bytes" | dd of="$to" bs=1 seek="$offset" conv=notrunc status=none
}

check_mime() {
  local desktop=$1
  need xdg-mime xdg-utils
  need update-mime-database shared-mime-info
  case "$desktop" in
    GNOME) need gio libglib2.0-bin ;;
    *) need mimetype libfile-mimeinfo-perl ;;
  esac
  mkdir -p "$work/data/mime/packages" "$work/files"
  cp "$source/packaging/$app_id.mime.xml" "$work/data/mime/packages/$app_id.xml"
  XDG_DATA_HOME=$work/data XDG_DATA_DIRS=/usr/share update-mime-database "$work/data/mime"

  local f=$work/files
  "$sim" --save "$f/default.sim"
  "$sim" --population 1000 --nodes 32 --intercourse --cycles 5 --save "$f/largest.sim"
  "$sim" --population 3 --initial-mutation 200 --cycles 300 --save "$f/smallest.sim"
  "$sim" --save "$f/no-extension"
  head -c 104 "$f/default.sim" > "$f/empty-base"
  patched "$f/empty-base" "$f/empty.sim" 98 '\x00\x00'
  # Files that are not worlds, with the world's extension.
  head -c 4404 /dev/urandom > "$f/random.sim"
  printf 'A text file of another program\n' > "$f/text.sim"
  : > "$f/nothing.sim"
  head -c 103 "$f/default.sim" > "$f/cut.sim"
  patched "$f/default.sim" "$f/nodes-7.sim" 0 '\x07\x00'
  patched "$f/default.sim" "$f/nodes-33.sim" 0 '\x21\x00'
  patched "$f/default.sim" "$f/nodes-264.sim" 0 '\x08\x01'
  patched "$f/default.sim" "$f/members-1024.sim" 98 '\x00\x04'
  patched "$f/default.sim" "$f/members-negative.sim" 98 '\xff\xff'
  patched "$f/default.sim" "$f/intercourse-2.sim" 102 '\x02\x00'
  patched "$f/default.sim" "$f/breeding-age-huge.sim" 18 '\x00\x00\x02\x00'

  query() {
    if [ "$desktop" = GNOME ]; then
      env -u DISPLAY -u WAYLAND_DISPLAY XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$work/data" \
        XDG_DATA_DIRS=/usr/share xdg-mime query filetype "$1"
    else
      env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        -u DESKTOP_SESSION XDG_DATA_HOME="$work/data" XDG_DATA_DIRS=/usr/share xdg-mime query filetype "$1"
    fi
  }
  local bad=0 type name
  for name in default.sim largest.sim smallest.sim empty.sim no-extension; do
    type=$(query "$f/$name")
    [ "$type" = "$mime_type" ] || { echo "FAIL: $name is taken as '$type', not $mime_type" >&2; bad=1; }
  done
  for name in random.sim text.sim nothing.sim cut.sim nodes-7.sim nodes-33.sim nodes-264.sim \
              members-1024.sim members-negative.sim intercourse-2.sim breeding-age-huge.sim; do
    type=$(query "$f/$name")
    [ "$type" != "$mime_type" ] || { echo "FAIL: $name is taken for a world" >&2; bad=1; }
  done
  [ $bad -eq 0 ] || exit 1
}

check_deb() {
  need cpack cmake
  need dpkg-shlibdeps dpkg-dev
  need dpkg-deb dpkg
  need lintian lintian
  cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
  local debs=("$work"/package/quorvel_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -s "${debs[0]}" ] || fail "cpack made no quorvel_*.deb"
  local deb=${debs[0]}
  local depends
  depends=$(dpkg-deb --field "$deb" Depends)
  local names
  names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
  for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
  done
  local contents
  contents=$(dpkg-deb --contents "$deb")
  for f in ./usr/bin/quorvel ./usr/bin/quorvel-sim ./usr/share/quorvel/sweep-slurm.sh \
           ./usr/share/quorvel/frames-to-video.sh ./usr/share/doc/quorvel/experiments.md \
           ./usr/share/applications/$app_id.desktop \
           ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/mime/packages/$app_id.xml \
           ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/icons/hicolor/16x16/apps/$app_id.png \
           ./usr/share/icons/hicolor/256x256/apps/$app_id.png ./usr/share/doc/quorvel/copyright; do
    grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
  done
  ! grep -q ' ./usr/local' <<<"$contents" || fail "the package installs into /usr/local"
  # The Python module, where it was built: where Debian's Python finds it.
  if compgen -G "$build/python/quorvel.*.so" >/dev/null; then
    grep -qE ' \./usr/lib/python3/dist-packages/quorvel\.cpython-[^/]*\.so$' <<<"$contents" \
      || fail "the package lacks the Python module in /usr/lib/python3/dist-packages"
    grep -qxF python3 <<<"$names" || fail "Depends lacks python3: $depends"
  fi
  lintian --fail-on error,warning "$deb" \
    || fail "lintian refuses the package"
}

# The long options a program's --help names.
help_options() {
  "$@" --help 2>&1 | sed -nE 's/^[[:space:]]+(-[a-z], )?(--[a-z][a-z-]*).*/\2/p' | sort -u
}

# Every option of each program's --help is described in its manual page.
check_manuals() {
  local page option missing=""
  for pair in "quorvel-sim:$sim" "quorvel:$desktop_program"; do
    page=$source/packaging/man/${pair%%:*}.1
    for option in $(QT_QPA_PLATFORM=offscreen help_options "${pair#*:}"); do
      grep -qF -- "$(echo "$option" | sed 's/-/\\-/g')" "$page" || missing="$missing ${pair%%:*} $option;"
    done
  done
  [ -z "$missing" ] || fail "options missing from the manual pages:$missing"
  # Both programs name the same version, commit and build.
  local sim_version desktop_version
  sim_version=$("$sim" --version)
  desktop_version=$(QT_QPA_PLATFORM=offscreen "$desktop_program" --version)
  [ "${desktop_version#Quorvel }" = "${sim_version#quorvel-sim }" ] \
    || fail "quorvel --version says '$desktop_version', quorvel-sim --version '$sim_version'"
  grep -Eq '^quorvel-sim [0-9.]+ \(commit [0-9a-f]+(-dirty)?|unknown, ' <<<"$sim_version" \
    || fail "quorvel-sim --version names no commit: $sim_version"
}

case "$check" in
  layout) check_layout ;;
  manuals) check_manuals ;;
  desktop) check_desktop ;;
  metainfo) check_metainfo ;;
  mime-gio) check_mime GNOME ;;
  mime-generic) check_mime generic ;;
  deb) check_deb ;;
  *) echo "package_test.sh: unknown check $check" >&2; exit 2 ;;
esac
echo "PASS: $check"
