#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the program as the
# desktop's menu does: the Exec line of the installed desktop entry, found in
# the prefix, starts the installed binary in the user's pictures folder. Its
# window carries the class the entry names, so the dock shows the entry's icon.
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

# The pictures folder of the user's folder settings, not the current folder.
pictures=$work/home/Bilder
echo "XDG_PICTURES_DIR=\"\$HOME/Bilder\"" >"$work/config/user-dirs.dirs"
write_pictures
mv "$work/pictures" "$pictures"
command=$(PATH="$prefix/bin:$PATH" type -P "$(key Exec)") || fail "no '$(key Exec)' in the prefix"
[[ $command == "$prefix/bin/"* ]] || fail "the entry starts $command, not the installed launcher"
start_viewer "$work" "$command"
[[ $(readlink -f "/proc/$pid/exe") == "$prefix/"* ]] || fail "the binary runs from outside the prefix"
[[ $(readlink -f "/proc/$pid/cwd") == "$pictures" ]] ||
    fail "started in $(readlink -f "/proc/$pid/cwd"), not in the pictures folder"
class=$(xprop -id "$window" WM_CLASS)
[[ $class == *"\"$(key StartupWMClass)\"" ]] || fail "window class $class, the entry names $(key StartupWMClass)"

xdotool key Escape
expect_exit
echo "1 passed, 0 failed"
