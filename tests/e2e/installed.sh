#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the program as the
# desktop's menu does: the Exec line of the installed desktop entry, found in
# the prefix, starts the installed binary in the user's pictures folder. Its
# window carries the class the entry names, so the dock shows the entry's icon.
# The launcher is started by a relative path, from the folder it lies in, and
# the pictures folder's name holds two blanks in a row and a star, which the
# launcher must take as written.
source "$(dirname "$0")/lib.sh"
build=$2

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
entry=$(echo "$prefix"/share/applications/*.desktop)
[[ -f $entry ]] || fail "no desktop entry installed"
id=$(basename "$entry" .desktop)
key() { sed -n "s/^$1=//p" "$entry"; }
for icon in scalable/apps/$id.svg 48x48/apps/$id.png 256x256/apps/$id.png; do
    [[ -s $prefix/share/icons/hicolor/$icon ]] || fail "no icon $icon"
done
[[ $(key Icon) == "$id" ]] || fail "the entry names the icon '$(key Icon)', not $id"
[[ -f $prefix/share/metainfo/$id.metainfo.xml ]] || fail "no metainfo for $id"
[[ -s $prefix/share/man/man1/orbel-picture-viewer.1.gz ]] || fail "no manual page"

# The pictures folder of the user's folder settings, not the current folder;
# "Bilder *" with one blank, what a shell would make of the name, lies beside it.
pictures="$work/home/Bilder  *"
echo "XDG_PICTURES_DIR=\"\$HOME/Bilder  *\"" >"$work/config/user-dirs.dirs"
write_pictures
mv "$work/pictures" "$pictures"
mkdir "$work/home/Bilder *"
read -ra exec_line <<<"$(key Exec)"
command=$(PATH="$prefix/bin:$PATH" type -P "${exec_line[0]}") ||
    fail "no '${exec_line[0]}' in the prefix"
[[ $command == "$prefix/bin/"* ]] || fail "the entry starts $command, not the installed launcher"
start_viewer "${command%/*}" "./${command##*/}"
[[ $(readlink -f "/proc/$pid/exe") == "$prefix/"* ]] || fail "the binary runs from outside the prefix"
[[ $(readlink -f "/proc/$pid/cwd") == "$pictures" ]] ||
    fail "started in $(readlink -f "/proc/$pid/cwd"), not in the pictures folder"
class=$(xprop -id "$window" WM_CLASS)
[[ $class == *"\"$(key StartupWMClass)\"" ]] || fail "window class $class, the entry names $(key StartupWMClass)"

xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
