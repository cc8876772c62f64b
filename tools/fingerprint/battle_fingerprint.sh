#!/usr/bin/env bash
# Writes what a set of battles does into a folder, so that a change meant to keep the game's
# behaviour can be checked against the commit before it: run this with both builds and `diff -r`
# the two folders. Wall-clock figures are left out; everything else must match byte for byte.
#   tools/fingerprint/battle_fingerprint.sh BUILD/portal-legions OUT_DIR
set -euo pipefail
exe=${1:?the portal-legions executable}
out=${2:?the folder to write}
mkdir -p "$out"
strip_clock='s/"wall_time":[0-9.e+-]*,\?//; s/"frame_ms_mean":[0-9.e+-]*,//; s/"frame_ms_p99":[0-9.e+-]*,//;
  s/"rss_mb":[0-9.e+-]*,//; s/"frame_cpu_ms_mean":[0-9.e+-]*,//; s/"crowd_ms_mean":[0-9.e+-]*,//'
for stage in ${STAGES:-3 10 25 50 120}; do
  "$exe" sim --stage "$stage" --seed 7 --trace "$out/stage-$stage.trace" --json | sed "$strip_clock" > "$out/stage-$stage.json"
done
for troops in ${SKIRMISH:-500 2000}; do
  "$exe" sim --skirmish "$troops" --frames "${FRAMES:-600}" --json | sed "$strip_clock" > "$out/skirmish-$troops.json"
done
echo "written to $out"
