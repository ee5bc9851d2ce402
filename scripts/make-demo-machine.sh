#!/usr/bin/env bash
# Makes a ready demo machine in DIR (default: ./machine) from the programs in
# build/bin: drive C: with C:\ZORBIN (the front end and its reload stub),
# C:\DOOM and C:\DOOM2 (game launchers and network/serial drivers),
# C:\DMAPEDIT (the map-editor launcher), C:\DOS (the command interpreter)
# and C:\WADS with PWADs made from the maps of the freedoom IWADs.
# An existing machine is left as it is (its settings and catalogue stay).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/bin
dir=${1:-$root/machine}
if [ -f "$dir/MACHINE.CFG" ]; then
  echo "demo machine already in $dir"
  exit 0
fi
iwad1=/usr/share/games/doom/freedoom1.wad
iwad2=/usr/share/games/doom/freedoom2.wad
c=$dir/drive-c
mkdir -p "$c"/{ZORBIN,DOOM,DOOM2,DMAPEDIT,DOS,WADS/EPISODES}
"$bin/dosmachine" init "$dir" --drive "C=$c" --path 'C:\DOS;C:\ZORBIN' >/dev/null
cat >> "$dir/MACHINE.CFG" <<CFG
engine = /usr/games/chocolate-doom
iwad.doom = $iwad1
iwad.doom2 = $iwad2
net.role = host
net.host = 127.0.0.1
editor = /usr/bin/eureka
CFG
install -m 755 "$bin/ZORBIN.EXE" "$bin/MOLTRAKE.EXE" "$c/ZORBIN/"
[ -x "$bin/ZEM.DRV" ] && install -m 755 "$bin/ZEM.DRV" "$c/ZORBIN/"
for game in DOOM DOOM2; do
  install -m 755 "$bin/$game.EXE" "$bin/IPXSETUP.EXE" "$bin/SERSETUP.EXE" "$c/$game/"
done
install -m 755 "$bin/DMAPEDIT.EXE" "$c/DMAPEDIT/"
install -m 755 "$bin/COMMAND.COM" "$c/DOS/"
# Real PWADs from freedoom maps, a few of them with several maps.
mk() { "$bin/makepwad" "$@" >/dev/null; }
mk "$iwad1" "$c/WADS/TECHBASE.WAD" E1M1 E1M2 E1M3
mk "$iwad1" "$c/WADS/EPISODES/HELLGATE.WAD" E2M4=E1M1 E2M5=E1M2
mk "$iwad1" "$c/WADS/Lone Outpost.wad" E3M3=E1M1
mk "$iwad2" "$c/WADS/CITADEL.WAD" MAP05=MAP01 MAP06=MAP02 MAP07=MAP03
mk "$iwad2" "$c/WADS/EPISODES/WASTES.WAD" MAP12=MAP01
mk "$iwad2" "$c/WADS/Deep Underground.wad" MAP20=MAP01 MAP21=MAP02
echo "demo machine made in $dir"
