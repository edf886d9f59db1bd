# The benchmark scripts' timer, sourced: seconds LIMIT COMMAND... prints the seconds COMMAND
# takes, to the thousandth, its output thrown away; "over LIMIT" when it runs past the limit.
seconds() {
  local limit="$1"
  shift
  local start end
  start=$(date +%s.%N)
  if ! timeout "$limit" "$@" >/dev/null; then
    echo "over $limit"
    return
  fi
  end=$(date +%s.%N)
  echo "$start $end" | awk '{printf "%.3f", $2 - $1}'
}
