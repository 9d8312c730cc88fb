#!/usr/bin/env bash
# Generates the kit's sample media with ffmpeg into the folder given as the first argument:
#
#   hls/master.m3u8        three-quality on-demand HLS stream, about 70 s (H.264 + AAC):
#                          640x360, 854x480 and 1280x720 (three quality classes), 0.5-1.6 Mbit/s
#   hls/v{0,1,2}/index.m3u8  its media playlists, 2-second MPEG-TS segments
#   live/master.m3u8       the same segments as a live-style stream (no end tag)
#   live/v{0,1,2}/index.m3u8
#   hls-short/index.m3u8   a 6.6 s single-variant HLS stream, 160x90 (segments 2, 2, 2, 0.6 s)
#   mp4/short.mp4          10 s, 320x180, H.264 + AAC, moov first
#   mp4/fraction.mp4       5.6 s, 160x90, H.264 + AAC (a length that no whole second reaches)
#   mp4/loop.mp4           2 s, 160x90 at 25 fps (several loops in a few seconds)
#   mp4/long.mp4           301 s, 160x90 at 10 fps (one second too long for looping)
#   mp4/audio-only.mp4     8 s of AAC sound, no video track
#   subtitles/eng.srt, subtitles/rus.srt  cues matching the HLS stream
#   renditions/...         fMP4 streams with separate audio renditions (make-hls-renditions-media.sh)
#
# Everything is generated from ffmpeg's test sources; nothing is downloaded. The picture is
# ffmpeg's second test card, which prints its own timestamp, so a frame shows where it belongs.
set -euo pipefail

out=${1:?usage: make-sample-media.sh OUTPUT_DIR}
ffmpeg=${FFMPEG:-ffmpeg}
threads=${SAMPLE_MEDIA_THREADS:-2}

tmp="$out.tmp"
rm -rf "$tmp"
mkdir -p "$tmp/hls" "$tmp/hls-short" "$tmp/live" "$tmp/mp4" "$tmp/subtitles"

quiet=(-hide_banner -loglevel error -nostdin -y)
# No B-frames and no mux delay: otherwise audio and video timestamps drift apart in HLS.
h264=(-c:v libx264 -preset ultrafast -bf 0 -pix_fmt yuv420p -threads "$threads")
aac=(-c:a aac -ac 2 -ar 44100)

make_hls() {
  local fps=25 seconds=70
  # The audio is encoded once and copied into each variant.
  "$ffmpeg" "${quiet[@]}" \
    -f lavfi -i "sine=frequency=440:beep_factor=4:sample_rate=44100:duration=$seconds" \
    "${aac[@]}" -b:a 64k "$tmp/hls/audio.m4a"
  "$ffmpeg" "${quiet[@]}" \
    -f lavfi -i "testsrc2=size=1280x720:rate=$fps:duration=$seconds,format=yuv420p" \
    -i "$tmp/hls/audio.m4a" \
    -filter_complex "[0:v]split=3[a][b][c];[a]scale=640:360:flags=fast_bilinear[v0];[b]scale=854:480:flags=fast_bilinear[v1];[c]copy[v2]" \
    -map "[v0]" -map 1:a -map "[v1]" -map 1:a -map "[v2]" -map 1:a \
    "${h264[@]}" -g "$fps" -keyint_min "$fps" -sc_threshold 0 \
    -b:v:0 400k -maxrate:v:0 500k -bufsize:v:0 1000k \
    -b:v:1 700k -maxrate:v:1 850k -bufsize:v:1 1700k \
    -b:v:2 1400k -maxrate:v:2 1700k -bufsize:v:2 3400k \
    -c:a copy \
    -muxdelay 0 -muxpreload 0 \
    -f hls -hls_time 2 -hls_playlist_type vod -hls_list_size 0 \
    -hls_segment_filename "$tmp/hls/v%v/seg%03d.ts" \
    -master_pl_name master.m3u8 \
    -var_stream_map "v:0,a:0 v:1,a:1 v:2,a:2" \
    "$tmp/hls/v%v/index.m3u8"
  rm "$tmp/hls/audio.m4a"
}

# A live-style copy: same segments, no playlist type and no end tag, so a player treats it
# as a live stream with an indefinite duration.
make_live() {
  cp "$tmp/hls/master.m3u8" "$tmp/live/master.m3u8"
  local v
  for v in 0 1 2; do
    mkdir -p "$tmp/live/v$v"
    grep -v -e '^#EXT-X-ENDLIST' -e '^#EXT-X-PLAYLIST-TYPE' "$tmp/hls/v$v/index.m3u8" |
      sed -e "s|^seg|../../hls/v$v/seg|" >"$tmp/live/v$v/index.m3u8"
  done
}

make_mp4() {
  "$ffmpeg" "${quiet[@]}" \
    -f lavfi -i "testsrc2=size=320x180:rate=25:duration=10,format=yuv420p" \
    -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=10" \
    "${h264[@]}" -g 25 -b:v 300k "${aac[@]}" -b:a 64k \
    -movflags +faststart -shortest "$tmp/mp4/short.mp4"
  "$ffmpeg" "${quiet[@]}" \
    -f lavfi -i "testsrc2=size=160x90:rate=10:duration=301,format=yuv420p" \
    -f lavfi -i "sine=frequency=330:sample_rate=22050:duration=301" \
    "${h264[@]}" -g 50 -b:v 40k -c:a aac -ac 1 -ar 22050 -b:a 24k \
    -movflags +faststart -shortest "$tmp/mp4/long.mp4"
  # Sound without a picture: content with no video track.
  "$ffmpeg" "${quiet[@]}" \
    -f lavfi -i "sine=frequency=520:beep_factor=2:sample_rate=44100:duration=8" \
    "${aac[@]}" -b:a 64k -movflags +faststart "$tmp/mp4/audio-only.mp4"
  # A short clip for looping: a few loops take seconds.
  "$ffmpeg" "${quiet[@]}" \
    -f lavfi -i "testsrc2=size=160x90:rate=25:duration=2,format=yuv420p" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
    "${h264[@]}" -g 25 -b:v 100k "${aac[@]}" -b:a 48k \
    -movflags +faststart -shortest "$tmp/mp4/loop.mp4"
}

# Streams whose length has a fraction, for the end of playback between two whole seconds.
make_fractional() {
  "$ffmpeg" "${quiet[@]}" \
    -f lavfi -i "testsrc2=size=160x90:rate=25:duration=5.6,format=yuv420p" \
    -f lavfi -i "sine=frequency=550:sample_rate=44100:duration=5.6" \
    "${h264[@]}" -g 25 -b:v 100k "${aac[@]}" -b:a 48k \
    -movflags +faststart -shortest "$tmp/mp4/fraction.mp4"
  "$ffmpeg" "${quiet[@]}" \
    -f lavfi -i "testsrc2=size=160x90:rate=25:duration=6.6,format=yuv420p" \
    -f lavfi -i "sine=frequency=550:sample_rate=44100:duration=6.6" \
    "${h264[@]}" -g 25 -keyint_min 25 -sc_threshold 0 -b:v 100k "${aac[@]}" -b:a 48k \
    -muxdelay 0 -muxpreload 0 -shortest \
    -f hls -hls_time 2 -hls_playlist_type vod -hls_list_size 0 \
    -hls_segment_filename "$tmp/hls-short/seg%03d.ts" "$tmp/hls-short/index.m3u8"
}

srt_time() {
  printf '%02d:%02d:%02d,%03d' $(($1 / 3600)) $(($1 / 60 % 60)) $(($1 % 60)) "${2:-0}"
}

# One cue every 5 seconds over the 70-second stream, each 4.5 seconds long; every third cue
# has two lines and every fourth carries italics, as real subtitle files do.
make_srt() {
  local file=$1 word=$2 second_line=$3 i start
  : >"$file"
  for ((i = 0; i < 14; i++)); do
    start=$((i * 5))
    {
      echo $((i + 1))
      echo "$(srt_time "$start") --> $(srt_time $((start + 4)) 500)"
      if ((i % 4 == 3)); then
        echo "<i>$word $((i + 1))</i>"
      else
        echo "$word $((i + 1))"
      fi
      if ((i % 3 == 2)); then echo "$second_line"; fi
      echo
    } >>"$file"
  done
}

make_hls &
hls_pid=$!
make_mp4
make_fractional
wait "$hls_pid"
make_live
make_srt "$tmp/subtitles/eng.srt" "Subtitle" "Second line"
make_srt "$tmp/subtitles/rus.srt" "Субтитр" "Вторая строка"
# The HLS shapes with separate renditions (a script of their own).
bash "$(dirname "${BASH_SOURCE[0]}")/make-hls-renditions-media.sh" "$tmp"

rm -rf "$out"
mv "$tmp" "$out"
