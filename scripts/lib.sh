# Shared by scripts/run and scripts/test.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QUORVANE_BUILD_DIR:-$ROOT/build}"

pg_bindir() {
  ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

# Configures and builds into $BUILD_DIR: optimised lightly and without debug information, in unity
# batches, which keeps a clean build short on a small machine. Prints the build's wall time.
build_project() {
  local jobs start
  jobs=$(nproc)
  if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  fi
  start=$(date +%s)
  cmake --build "$BUILD_DIR" -j "$jobs"
  echo "Compilação: $(( $(date +%s) - start )) s"
}

# Runs a command as the owner of a private cluster: the postgres account when we are root.
as_pg_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# Creates a private PostgreSQL cluster in folder $1 (data in $1/data) when there is none.
init_private_cluster() {
  local dir=$1
  if [[ ! -f "$dir/data/PG_VERSION" ]]; then
    mkdir -p "$dir"
    if [[ $(id -u) -eq 0 ]]; then chown postgres:postgres "$dir"; fi
    as_pg_owner "$(pg_bindir)/initdb" -D "$dir/data" -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  fi
  as_pg_owner mkdir -p "$dir/sock"
}

# Server settings of every cluster we start: bound values (passwords among them) never reach the log.
PG_LOG_SETTINGS="-c log_parameter_max_length=0 -c log_parameter_max_length_on_error=0"

# Starts the cluster of folder $1, listening only on the socket folder $1/sock, port $2; reloads its
# settings when it is running already. Extra server settings may follow.
run_private_cluster() {
  local dir=$1 port=$2; shift 2
  local bin
  bin=$(pg_bindir)
  if ! as_pg_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    as_pg_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k $dir/sock -p $port -c listen_addresses='' $PG_LOG_SETTINGS $*" start >/dev/null
  else
    as_pg_owner "$bin/pg_ctl" -D "$dir/data" reload >/dev/null
  fi
}

# Starts a private PostgreSQL cluster in folder $1 listening on the socket folder $1/sock, port $2, with
# trust authentication (tests and quick runs). Extra server settings may follow.
start_private_cluster() {
  init_private_cluster "$1"
  run_private_cluster "$@"
}

# The demo's cluster in folder $1, port $2: local socket only, peer authentication for the cluster's
# superuser (reached by the invoking account, root included), scram-sha-256 for the program's roles, and a
# delay on every refused password.
start_demo_cluster() {
  local dir=$1 port=$2
  local su
  su=$(pg_superuser)
  init_private_cluster "$dir"
  printf 'local all %s peer map=quorvane\nlocal all quorvane_dono,quorvane_prelogin,+quorvane_usuarios scram-sha-256\n' "$su" |
    as_pg_owner tee "$dir/data/pg_hba.conf" >/dev/null
  printf 'quorvane %s %s\nquorvane %s %s\n' "$(id -un)" "$su" "$su" "$su" |
    as_pg_owner tee "$dir/data/pg_ident.conf" >/dev/null
  # A refused password waits before the answer (auth_delay, a module shipped with PostgreSQL), so guessing
  # a role's password costs the delay per guess.
  run_private_cluster "$dir" "$port" "-c shared_preload_libraries=auth_delay -c auth_delay.milliseconds=1000"
}

stop_private_cluster() {
  local dir=$1
  as_pg_owner "$(pg_bindir)/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
}

pg_superuser() {
  if [[ $(id -u) -eq 0 ]]; then echo postgres; else id -un; fi
}

# Starts a throwaway cluster for tests and benchmarks, exporting QV_TEST_PG* (QV_TEST_PGLOG: its server
# log), with the program's roles; stopped and removed at exit. Needs the built quorvane-db. The cluster's
# superuser, the owner and the tests' plain connection role come in without a password; the users' roles
# and the pre-login role log in with their passwords, as on a real server.
start_throwaway_cluster() {
  PGTMP=$(mktemp -d /tmp/quorvane-pg.XXXXXX)
  chmod 755 "$PGTMP"
  trap 'stop_private_cluster "$PGTMP"; rm -rf "$PGTMP"' EXIT
  local port=$((20000 + RANDOM % 20000))
  init_private_cluster "$PGTMP"
  printf 'local all %s,quorvane_dono,quorvane_teste trust\nlocal all all scram-sha-256\n' "$(pg_superuser)" |
    as_pg_owner tee "$PGTMP/data/pg_hba.conf" >/dev/null
  run_private_cluster "$PGTMP" "$port" "-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300"
  export QV_TEST_PGHOST="$PGTMP/sock" QV_TEST_PGPORT="$port" QV_TEST_PGUSER="$(pg_superuser)"
  export QV_TEST_PGLOG="$PGTMP/server.log"
  QUORVANE_CONFIG_DIR="$PGTMP" "$BUILD_DIR/app/quorvane-db" roles --server "$PGTMP/sock:$port" --user "$(pg_superuser)"
}
