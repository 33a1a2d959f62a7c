# Shared words of the sound recipes (sourced, not run). A recipe builds its
# sound from notes and rests in a scratch directory, then `finish OUT` joins
# them into one 16-bit mono WAV at 22050 Hz. sox runs in repeatable mode (-R),
# so noise comes out the same on every machine and a remake changes nothing.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
part=0
FORMAT=(-r 22050 -c 1 -b 16)

# note WAVE FREQ SECONDS GAIN_DB [more synth/effect words...]: one shaped note
note() {
  local wave=$1 freq=$2 len=$3 gain=$4
  shift 4
  part=$((part + 1))
  sox -R -n "${FORMAT[@]}" "$scratch/$(printf %04d $part).wav" \
    synth "$len" "$wave" "$freq" "$@" fade 0.005 "$len" "$(awk "BEGIN{print $len*0.4}")" gain "$gain"
}

# chord FREQ1 FREQ2 SECONDS GAIN_DB: a plucked note over a soft sine an octave or so below
chord() {
  local high=$1 low=$2 len=$3 gain=$4
  part=$((part + 1))
  sox -R -n "${FORMAT[@]}" "$scratch/$(printf %04d $part).wav" \
    synth "$len" pluck "$high" synth "$len" sine mix "$low" fade 0.005 "$len" 0.05 gain "$gain"
}

# rest SECONDS: silence
rest() {
  part=$((part + 1))
  sox -R -n "${FORMAT[@]}" "$scratch/$(printf %04d $part).wav" trim 0 "$1"
}

# finish OUT [effects...]: every part in order into OUT (WAV, or Ogg Vorbis at
# quality 4 when OUT ends in .ogg)
finish() {
  local out=$1
  shift
  case "$out" in
    *.ogg) sox -R "$scratch"/*.wav -r 22050 -c 1 -C 4 "$out" "$@" ;;
    *) sox -R "$scratch"/*.wav "${FORMAT[@]}" "$out" "$@" ;;
  esac
}
