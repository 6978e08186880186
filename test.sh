#!/usr/bin/env bash
# Builds kelvor and runs every test, warnings as errors:
#   build-deb    the Debian source and binary packages, made by
#                dpkg-buildpackage from a copy of the tree (git archive): g++,
#                the flags Debian builds with (all hardening), the unit and
#                end-to-end tests at build time; then lintian on them
#   build-clang  clang with AddressSanitizer and UndefinedBehaviorSanitizer,
#                the benchmarks, and the fuzzers when there are any
# KELVOR_INSTALL_PACKAGE=1 also installs the package and runs its autopkgtest
# against the installed program (CI does; it changes the machine).
# KELVOR_FUZZ_SECONDS sets how long each fuzzer runs (15 s), KELVOR_FUZZ_JOBS how many
# run at once (one per processor).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
jobs="$(nproc)"
start=$SECONDS
step() { printf '\n== %s (%d s)\n' "$*" $((SECONDS - start)); }
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

step "dependencies"
scripts/install-dependencies.sh --tests

step "format"
# Every C++ file of the tree as the repository's .clang-format lays it out.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

step "Debian packages"
version="$(dpkg-parsechangelog -S Version)"
arch="$(dpkg --print-architecture)"
# The tree as committed, with the changes to its files not yet committed
# (git stash create: nothing when there are none); a file git does not know
# is not in the copy.
untracked="$(git ls-files --others --exclude-standard)"
if [ -n "$untracked" ]; then
  printf 'Not in the packages (unknown to git):\n%s\n' "$untracked" >&2
fi
snapshot="$(git stash create)"
rm -rf build-deb
mkdir build-deb
git archive --prefix="kelvor-$version/" "${snapshot:-HEAD}" | tar -x -C build-deb
(
  cd "build-deb/kelvor-$version"
  # Warnings are errors here as in the other builds.
  DEB_CXXFLAGS_APPEND=-Werror dpkg-buildpackage -us -uc -J"$jobs"
)
package="build-deb/kelvor_${version}_${arch}.deb"
contents="$(dpkg-deb -c "$package")"
for file in ./usr/bin/kelvor ./usr/share/man/man1/kelvor.1.gz ./usr/share/doc/kelvor/README.md.gz \
  ./usr/share/doc/kelvor/copyright ./usr/share/doc/kelvor/changelog.gz \
  ./usr/share/bash-completion/completions/kelvor; do
  grep -q " $file\$" <<<"$contents" || { echo "$package lacks $file" >&2; exit 1; }
done
dpkg-deb -f "$package" Depends
step "lintian"
# Debian's package checks on the source and binary packages: an error or a
# warning fails (information and pedantic tags are shown).
lintian --display-info --pedantic --fail-on error,warning "build-deb/kelvor_${version}_${arch}.changes"

if [ "${KELVOR_INSTALL_PACKAGE:-0}" = 1 ]; then
  step "the package installed, and its autopkgtest"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "./$package" >/dev/null
  /usr/bin/kelvor --version
  # The tests' dependencies are installed already (install-dependencies.sh),
  # and the tree is the one just built (debian/files): the end-to-end test
  # (build-needed) takes its build as it is.
  (
    cd "build-deb/kelvor-$version"
    "${sudo[@]}" autopkgtest "../kelvor_${version}_${arch}.deb" . -- null
  )
fi

step "clang build with AddressSanitizer and UndefinedBehaviorSanitizer"
fuzz=()
[ -d fuzz ] && fuzz=(-DKELVOR_FUZZ=ON)
CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DKELVOR_WERROR=ON \
  -DKELVOR_SANITIZE=ON -DKELVOR_BENCH=ON "${fuzz[@]}" >/dev/null
ninja -C build-clang -j "$jobs"
step "clang tests"
ctest --test-dir build-clang --output-on-failure -j "$jobs"

if [ -x scripts/fuzz.sh ]; then
  step "fuzzers"
  KELVOR_FUZZ_JOBS="${KELVOR_FUZZ_JOBS:-$jobs}" scripts/fuzz.sh build-clang "${KELVOR_FUZZ_SECONDS:-15}"
fi
step "all passed"
