# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make demo` and `make test`; and the installation:
# `make install` (PREFIX, DESTDIR), `make uninstall`, `make package` (a Debian package,
# TFC_PACKAGE_CONTACT its maintainer) and `make package-test` (installs that package,
# starts the programs, removes it); and
# `make fuzz`, the fuzz targets of fuzz/ (clang).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
PACKAGES = cmake g++ make libncurses-dev libgtest-dev libbenchmark-dev tmux \
           libasound2-dev libcups2-dev libhpdf-dev fonts-dejavu-core
# The tools the device tests check the paper and the sound with, and a spooler to
# print to; a test whose tool is missing says so and is skipped.
TEST_PACKAGES = poppler-utils sox cups-daemon cups-client faketime pat
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

.PHONY: demo test bench build deps test-deps install uninstall package package-test clean \
        fuzz fuzz-build

# $(call install,packages,what to do when they cannot be installed)
define install
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install -y$$missing"; $(2); \
	  fi; \
	fi
endef

deps:
	$(call install,$(PACKAGES),exit 1)

test-deps: deps
	$(call install,$(TEST_PACKAGES),echo "The tests that need them are skipped.")

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS) -- --no-print-directory

demo: build
	@sh tools/make_demo.sh demo
	cd demo && ../build/tfcdesk

# The tests run under the sanitizers, and replay the seeds of every fuzz target; the
# release build and the benchmarks are compiled too (GCC warns differently when it
# optimises), but not run. Here a warning is an error; in the other builds it is not.
test: test-deps
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTFC_TESTS=ON -DTFC_SANITIZE=ON -DTFC_WERROR=ON >/dev/null
	cmake --build build/test -j $(JOBS) -- --no-print-directory
	cd build/test && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTFC_BENCH=ON -DTFC_WERROR=ON >/dev/null
	cmake --build build/release -j $(JOBS) -- --no-print-directory

# The floors of the commands on the terminal replay tfcdesk's run as strace traced it.
bench: deps
	$(call install,strace,echo "The benchmarks that need it are skipped.")
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTFC_BENCH=ON >/dev/null
	cmake --build build/bench -j $(JOBS) --target tfc_bench -- --no-print-directory
	build/bench/tfc_bench

# The release build, installed under PREFIX; DESTDIR puts the tree below a staging
# directory, as a package build does.
install: deps
	cmake -S . -B build/install -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	cmake --build build/install -j $(JOBS) -- --no-print-directory
	DESTDIR="$(DESTDIR)" cmake --install build/install

# Removes what the last `make install` put there (INSTALL_MANIFEST lists it, without the
# DESTDIR, which is given again), and the package's own documentation directory; the
# shared directories (bin, man1) stay. The manifest has no line end after its last name.
INSTALL_MANIFEST ?= build/install/install_manifest.txt
uninstall:
	@test -f "$(INSTALL_MANIFEST)" || { echo "Nothing installed from here."; exit 1; }
	@docdir=""; \
	while IFS= read -r f || [ -n "$$f" ]; do \
	  rm -f "$(DESTDIR)$$f" && echo "removed $(DESTDIR)$$f"; \
	  case $$f in */doc/tfcdesk/*) docdir=$(DESTDIR)$${f%/*} ;; esac; \
	done < "$(INSTALL_MANIFEST)"; \
	if [ -n "$$docdir" ]; then rmdir "$$docdir" 2>/dev/null || true; fi

package: deps
	$(call install,dpkg-dev,exit 1)
	cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release \
	  $(if $(TFC_PACKAGE_CONTACT),-DTFC_PACKAGE_CONTACT="$(TFC_PACKAGE_CONTACT)") >/dev/null
	cmake --build build/package -j $(JOBS) -- --no-print-directory
	cd build/package && cpack -G DEB

# Needs root and apt: lintian finds no error and no warning in the package, which is then
# installed with apt-get as on a clean machine, the programs are started, and it is
# removed again.
package-test: package
	$(call install,lintian,exit 1)
	lintian --fail-on error,warning build/package/tfcdesk_*.deb
	sh tools/test_package.sh build/package/tfcdesk_*.deb

# Each fuzz target runs FUZZ_SECONDS under ASan and UBSan, growing its corpus in
# build/fuzz/corpus from the seeds in fuzz/corpus, its output in build/fuzz/<target>.log.
# The first finding stops it and is left in build/fuzz/findings. `make -j7 fuzz` runs
# the targets side by side; `make fuzz-log_record` runs one.
fuzz: $(addprefix fuzz-,$(FUZZ_TARGETS))

fuzz-build: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang++ (apt-get install clang)"; exit 1; }
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTFC_FUZZ=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets -- --no-print-directory

fuzz-%: fuzz-build
	@mkdir -p build/fuzz/corpus/$* build/fuzz/findings
	@echo "fuzz_$*: $(FUZZ_SECONDS) s"
	@build/fuzz/fuzz_$* build/fuzz/corpus/$* fuzz/corpus/$* -max_total_time=$(FUZZ_SECONDS) \
	  -artifact_prefix=build/fuzz/findings/$*- -print_final_stats=1 >build/fuzz/$*.log 2>&1 || \
	  { tail -n 40 build/fuzz/$*.log; echo "fuzz_$*: FINDING in build/fuzz/findings"; exit 1; }
	@echo "fuzz_$*: $$(sed -n 's/^stat::number_of_executed_units: *//p' build/fuzz/$*.log) runs, no finding"

clean:
	rm -rf build
