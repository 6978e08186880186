#!/usr/bin/env bash
# Builds kelvor twice and runs every test in both builds, warnings as errors:
#   build-gcc    g++, RelWithDebInfo with the flags Debian packages are built
#                with (dpkg-buildflags, all hardening); then the Debian package
#                is made, its contents checked and lintian run on it
#   build-clang  clang with AddressSanitizer and UndefinedBehaviorSanitizer,
#                and the fuzzers when there are any
# KELVOR_INSTALL_PACKAGE=1 also installs the package with dpkg -i and runs
# the installed program (CI does; it changes the machine).
# KELVOR_FUZZ_SECONDS sets how long each fuzzer runs (15 s), KELVOR_FUZZ_JOBS how many
# run at once (one per processor).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
jobs="$(nproc)"
start=$SECONDS
step() { printf '\n== %s (%d s)\n' "$*" $((SECONDS - start)); }

step "dependencies"
scripts/install-dependencies.sh --tests

step "format"
# Every C++ file of the tree as the repository's .clang-format lays it out.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

step "build without the tests"
cmake -S . -B build-plain -G Ninja -DKELVOR_TESTS=OFF -DKELVOR_WERROR=ON >/dev/null
ninja -C build-plain -j "$jobs"

step "g++ build"
(
  eval "export $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=cmdline)"
  export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
  CXX=g++ cmake -S . -B build-gcc -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVOR_WERROR=ON \
    >/dev/null
)
ninja -C build-gcc -j "$jobs"
step "g++ tests"
ctest --test-dir build-gcc --output-on-failure -j "$jobs"

step "Debian package"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-gcc/CMakeCache.txt)"
package="build-gcc/kelvor_${version}_$(dpkg --print-architecture).deb"
rm -f "$package"
(cd build-gcc && cpack -G DEB >/dev/null)
contents="$(dpkg-deb -c "$package")"
for file in ./usr/bin/kelvor ./usr/share/man/man1/kelvor.1.gz ./usr/share/doc/kelvor/README.md \
  ./usr/share/doc/kelvor/copyright ./usr/share/doc/kelvor/changelog.gz; do
  grep -q " $file\$" <<<"$contents" || { echo "$package lacks $file" >&2; exit 1; }
done
dpkg-deb -f "$package" Depends
# Debian's package checks: an error or a warning fails (information is shown).
lintian --display-info --fail-on error,warning "$package"
if [ "${KELVOR_INSTALL_PACKAGE:-0}" = 1 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" dpkg -i "$package"
  /usr/bin/kelvor --version
fi

step "clang build with AddressSanitizer and UndefinedBehaviorSanitizer"
fuzz=()
[ -d fuzz ] && fuzz=(-DKELVOR_FUZZ=ON)
CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DKELVOR_WERROR=ON \
  -DKELVOR_SANITIZE=ON -DKELVOR_BENCH=OFF "${fuzz[@]}" >/dev/null
ninja -C build-clang -j "$jobs"
step "clang tests"
ctest --test-dir build-clang --output-on-failure -j "$jobs"

if [ -x scripts/fuzz.sh ]; then
  step "fuzzers"
  KELVOR_FUZZ_JOBS="${KELVOR_FUZZ_JOBS:-$jobs}" scripts/fuzz.sh build-clang "${KELVOR_FUZZ_SECONDS:-15}"
fi
step "all passed"
