# Shared by the tests: `expect` runs one program and compares what it does
# with what is wanted; `finish` ends the test, failing if any run failed.
# Texts are printf %b strings, so CR LF is written \r\n.

SHIFTENC_HEAD='-- Sifrovator Viegenrovy sifry --\r\nZadejte klic:\r\nZadejte plaintext:\r\nVysledek:\r\n'
CRIBSCAN_HEAD='-- Desifrovator Viegenrovy sifry --\r\nZadejte slovo, ktere se ma v plainetxtu vyskytovat:\r\nZadejte zasifrovany text:\r\nMozne klice:\r\n'
WHEELDEC_HEAD='-- Desifrovator Albertiho sifry --\r\nKey:?\r\nInput:?\r\noutput:\r\n'
CRIBSCAN_EXAMPLE='0: wcvxv\r\n1: rvtoa\r\n2: ktktk\r\n3: ikpd\r\n4: zpz\r\n5: ez\r\n6: o\r\nMozne realne klice:\r\nDelka klice = 2:\r\n2: ktktk\r\nDelka klice = 3:\r\nDelka klice = 4:\r\n2: ktktk\r\n'

scratch=$(mktemp -d "${AUTOPKGTEST_TMP:-/tmp}/ciphers.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect LABEL PROGRAM INPUT WANT_STDOUT WANT_STDERR WANT_STATUS [CONSOLE]
# CONSOLE is how the program meets it: piped (the default: the input on a
# pipe, the output to a file), closed-input, closed-output or full-output.
expect() {
  local label=$1 program=$2 input=$3 want_out=$4 want_err=$5 want_status=$6
  local console=${7:-piped} status=0
  : >"$scratch/out"
  case $console in
    piped) printf '%b' "$input" | "$program" >"$scratch/out" 2>"$scratch/err" || status=$? ;;
    closed-input) "$program" <&- >"$scratch/out" 2>"$scratch/err" || status=$? ;;
    closed-output) printf '%b' "$input" | "$program" >&- 2>"$scratch/err" || status=$? ;;
    full-output) printf '%b' "$input" | "$program" >/dev/full 2>"$scratch/err" || status=$? ;;
  esac
  printf '%b' "$want_out" >"$scratch/want-out"
  printf '%b' "$want_err" >"$scratch/want-err"
  if cmp -s "$scratch/out" "$scratch/want-out" && cmp -s "$scratch/err" "$scratch/want-err" &&
    [ "$status" = "$want_status" ]; then
    echo "ok   $label"
    return
  fi
  failures=$((failures + 1))
  echo "FAIL $label: status $status, want $want_status"
  for stream in out err; do
    if ! cmp -s "$scratch/$stream" "$scratch/want-$stream"; then
      echo "  std$stream, want:"; od -An -c "$scratch/want-$stream"
      echo "  std$stream, got:"; od -An -c "$scratch/$stream"
    fi
  done
}

finish() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
