#!/usr/bin/env bash
# Adds the HLS shapes with separate renditions to a sample-media folder (the first argument):
#
#   renditions/master.m3u8       two video-only fMP4 variants (160x90, 320x180) sharing an audio
#                                group of two languages (en "English", ru "Русский"), 8 s
#   renditions/single.m3u8       one video variant plus the audio group
#   renditions/audio-first.m3u8  an audio-only variant listed before the two video variants
#   renditions/audio-only.m3u8   audio-only variants alone
#   renditions/{v0,v1,en,ru}/index.m3u8  the media playlists, 2-second fMP4 segments
#
# The two languages are told apart by their tone (440 Hz and 880 Hz).
set -euo pipefail

out=${1:?usage: make-hls-renditions-media.sh OUTPUT_DIR}
ffmpeg=${FFMPEG:-ffmpeg}
threads=${SAMPLE_MEDIA_THREADS:-2}
dir="$out/renditions"
mkdir -p "$dir"

"$ffmpeg" -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc2=size=320x180:rate=25:duration=8,format=yuv420p" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=8" \
  -f lavfi -i "sine=frequency=880:sample_rate=44100:duration=8" \
  -filter_complex "[0:v]split=2[a][b];[a]scale=160:90:flags=fast_bilinear[v0];[b]copy[v1]" \
  -map "[v0]" -map "[v1]" -map 1:a -map 2:a \
  -c:v libx264 -preset ultrafast -bf 0 -pix_fmt yuv420p -threads "$threads" -g 25 -keyint_min 25 -sc_threshold 0 \
  -b:v:0 100k -b:v:1 250k -c:a aac -ac 2 -ar 44100 -b:a 48k \
  -f hls -hls_time 2 -hls_playlist_type vod -hls_list_size 0 -hls_segment_type fmp4 \
  -hls_segment_filename "$dir/%v/seg%03d.m4s" -hls_fmp4_init_filename init.mp4 \
  -master_pl_name master.m3u8 \
  -var_stream_map "v:0,agroup:aud,name:v0 v:1,agroup:aud,name:v1 a:0,agroup:aud,language:en,name:en,default:yes a:1,agroup:aud,language:ru,name:ru" \
  "$dir/%v/index.m3u8"

# The muxer names the renditions audio_N; a service names them for people.
sed -i -E -e '/LANGUAGE="en"/ s/NAME="[^"]*"/NAME="English"/' -e '/LANGUAGE="ru"/ s/NAME="[^"]*"/NAME="Русский"/' \
  "$dir/master.m3u8"

media=$(grep '^#EXT-X-MEDIA' "$dir/master.m3u8")
variant() { grep -A1 "RESOLUTION=$1" "$dir/master.m3u8"; }
{
  echo '#EXTM3U'
  echo '#EXT-X-VERSION:7'
  echo "$media"
  variant 160x90
} >"$dir/single.m3u8"
{
  echo '#EXTM3U'
  echo '#EXT-X-VERSION:7'
  echo "$media"
  echo '#EXT-X-STREAM-INF:BANDWIDTH=60000,CODECS="mp4a.40.2",AUDIO="group_aud"'
  echo 'en/index.m3u8'
  variant 160x90
  variant 320x180
} >"$dir/audio-first.m3u8"
{
  echo '#EXTM3U'
  echo '#EXT-X-VERSION:7'
  echo '#EXT-X-STREAM-INF:BANDWIDTH=60000,CODECS="mp4a.40.2"'
  echo 'en/index.m3u8'
  echo '#EXT-X-STREAM-INF:BANDWIDTH=62000,CODECS="mp4a.40.2"'
  echo 'ru/index.m3u8'
} >"$dir/audio-only.m3u8"
