# What the program tests share; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to five seconds for a command to succeed.
eventually() {
  local try
  for try in $(seq 50); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# A free port for a protocol (tcp or udp), chosen by the system.
free_port() {
  python3 -c "import socket,sys; s=socket.socket(socket.AF_INET, socket.SOCK_STREAM if sys.argv[1]=='tcp' else socket.SOCK_DGRAM); s.bind(('127.0.0.1',0)); print(s.getsockname()[1])" "$1"
}
