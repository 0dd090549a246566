# SPDX-License-Identifier: GPL-3.0-or-later
# make run   installs missing Debian packages, builds, starts the program
# make test  the same set-up, then every test through CTest, in four builds and the browser
# make check the model, drawing and window tests of the normal build only
# make bench the same set-up, then the drag benchmark, and the browser's (make bench-web)
# make windows the program for Windows, as a portable zip and an MSI package
# make web     the program for the browser, as a folder for a web server

BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# More arguments for ctest, e.g. CTEST_ARGS='-R desktop', and the labels of
# tests make test leaves out (the soak has a target of its own).
CTEST_ARGS ?=
SKIP_LABELS ?= soak
# Tests at once: the desktop tests spend most of their time waiting for
# their servers, so twice as many as there are cores.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) * 2 )))

# Objects are kept by ccache (make deps installs it), so that a fresh clone
# compiles only what changed; its paths are taken relative to the clone.
# Looked up when a build is configured, after make deps.
LAUNCHER = $(shell command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

# What building needs: compiler, CMake, Qt 6 Widgets, fontconfig's header
# (the program loads it while Qt connects to the display).
BUILD_PACKAGES := cmake g++ make pkgconf qt6-base-dev libgl-dev libxcb1-dev libfontconfig-dev
# What running adds: Qt's Wayland platform; Open Sans for the captions,
# DejaVu for the Greek letters.
RUN_PACKAGES := $(BUILD_PACKAGES) qt6-wayland fonts-open-sans fonts-dejavu-core
# The demonstration make run gives without a display: a virtual X server,
# a window manager, pointer and key events, screenshots.
DEMO_PACKAGES := xvfb xauth xdotool imagemagick openbox x11-utils
# What make check's tests add: Qt's private headers for a test that sets
# the offscreen platform's screens anew while it runs; the German, French
# and American locales the number tests switch to; Python for the layering
# check; ccache to keep compiled objects between clones.
CHECK_PACKAGES := $(RUN_PACKAGES) qt6-base-private-dev locales-all python3 ccache
# What the other tests add: xclip to read the fields on a real X server; a session bus,
# the AT-SPI registry and pyatspi to read the window as a screen reader
# does, and orca, the screen reader itself; weston, XWayland, sway, xfwm4
# and xfce4-panel, xrdb and wmctrl for the desktops the program is started
# on (and changed under it); dpkg-dev, lintian, appstream,
# desktop-file-utils and man-db to build and check the Debian package;
# debootstrap for the Debian 13 root the suite runs in too; gdb to say
# where a program stands that never showed its window.
TEST_PACKAGES := $(CHECK_PACKAGES) $(DEMO_PACKAGES) gdb xclip \
                 dbus at-spi2-core python3-pyatspi orca \
                 weston xwayland x11-xserver-utils sway wmctrl xfwm4 xfce4-panel \
                 dpkg-dev lintian appstream desktop-file-utils man-db \
                 debootstrap

# What the Windows build needs: mingw-w64's GCC with POSIX threads, Ninja
# for Qt's own build, dpkg-dev to fetch Debian's Qt source; Wine (its
# 64-bit loader) to run the Windows tests; wixl and msitools to build and
# read the MSI package, ImageMagick for the icon.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix ninja-build dpkg-dev wine wine64 wixl msitools imagemagick
WINDOWS_BUILD ?= build-windows
QT_WINDOWS ?= $(or $(LICHTBRECHUNG_QT_WINDOWS),/var/cache/lichtbrechung/qt-windows)

# The browser's build happens in the Debian 13 root (its emscripten and its
# Qt source): Qt for WebAssembly is kept outside the root and mounted there;
# the folder for the web server comes out in $(WEB_BUILD).
# Inside the root: emscripten, Qt's host tools of the root's own Qt, CMake
# and Ninja, dpkg-dev and patch for Qt's source, brotli for the compressed
# copies, rsvg-convert for the icons, the captions' fonts to build in and fontTools to cut them
# down; Chromium and its CDP client for the tests; WebKitGTK's MiniBrowser and WebDriver (Safari's
# engine) with Selenium and an X server for it; Firefox, driven over its own WebDriver BiDi.
WEB_PACKAGES := emscripten cmake ninja-build make dpkg-dev patch qt6-base-dev qt6-base-dev-tools brotli librsvg2-bin \
                fonts-open-sans fonts-dejavu-core python3-fonttools python3
WEB_TEST_PACKAGES := chromium python3-websocket python3-pil \
                     webkit2gtk-driver python3-selenium xvfb firefox-esr
QT_WEB ?= $(or $(LICHTBRECHUNG_QT_WEB),/var/cache/lichtbrechung/qt-web)
WEB_BUILD ?= build-web
WEB_ROOT_BUILD ?= /root/build-web
WEB_ROOT = LICHTBRECHUNG_QT_WEB=$(QT_WEB) ./scripts/debian-root.sh 13

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps deps-build deps-run deps-check deps-test deps-windows windows-qt configure-windows test-windows windows \
        web-qt web test-web deps-web web-qt-in-root configure-web-in-root web-in-root test-web-in-root \
        configure configure-tests build build-tests build-sanitized run install uninstall package \
        test test-plain test-sanitized test-debian13 test-debian-testing check soak bench bench-web bench-web-in-root clean

all: build

# Installs the packages named in $(1) that are missing.
define install_missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
endef

# Each list holds the one before it. A target that runs more than it
# builds names its list before the build, so that list comes first and
# the build's own finds nothing missing (one apt-get update). Without a
# display make run needs the demonstration's packages as well.
deps-build:
	$(call install_missing,$(BUILD_PACKAGES))

deps-run:
	$(call install_missing,$(RUN_PACKAGES) $(if $(DISPLAY)$(WAYLAND_DISPLAY),,$(DEMO_PACKAGES)))

deps-check:
	$(call install_missing,$(CHECK_PACKAGES))

deps-test:
	$(call install_missing,$(TEST_PACKAGES))

deps: deps-test

deps-windows:
	$(call install_missing,$(WINDOWS_PACKAGES))

# Qt for Windows, built once from Debian's Qt source and kept (the first
# build takes about half an hour on two cores).
windows-qt: deps-windows
	LICHTBRECHUNG_QT_WINDOWS=$(QT_WINDOWS) ./scripts/windows-qt.sh

# The program and its tests for Windows, with the same CMake files; Qt's
# toolchain file loads the project's own. The end-to-end test under Wine is
# the Linux build's, so that build comes first.
WINDOWS_CMAKE = cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) \
  -DCMAKE_TOOLCHAIN_FILE=$(QT_WINDOWS)/lib/cmake/Qt6/qt.toolchain.cmake \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
configure-windows: windows-qt deps-test build-tests
	$(WINDOWS_CMAKE) -DBUILD_TESTING=ON -DLB_HOST_BUILD=$(CURDIR)/$(BUILD)

# The program for Windows in the Windows build folder, as a portable zip
# and as an MSI package: lichtbrechung-VERSION-windows-x86_64.{zip,msi}.
windows: windows-qt
	$(WINDOWS_CMAKE)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target lichtbrechung msi
	cd $(WINDOWS_BUILD) && cpack -G ZIP

# Every Windows test under Wine.
test-windows: configure-windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(TEST_JOBS) -LE '$(SKIP_LABELS)' $(CTEST_ARGS)

# Qt for the browser, built once in the Debian 13 root and kept
# (scripts/web-qt.sh).
web-qt:
	$(call install_missing,debootstrap)
	$(WEB_ROOT) web-qt-in-root

# The program for the browser: the folder a web server serves, in
# $(WEB_BUILD); lichtbrechung-eine-datei.html there is the whole program in
# one page that a browser opens from disk (not for the server: the service
# worker does not keep it).
web:
	$(call install_missing,debootstrap)
	rm -rf $(WEB_BUILD)
	LICHTBRECHUNG_WEB_OUT=$(abspath $(WEB_BUILD)) $(WEB_ROOT) web-in-root

# The program in Chromium, in the root.
test-web:
	$(call install_missing,debootstrap)
	$(WEB_ROOT) test-web-in-root "CTEST_ARGS=$(CTEST_ARGS)"

# What the three above run inside the root.
deps-web:
	$(call install_missing,$(WEB_PACKAGES))

web-qt-in-root: deps-web
	./scripts/web-qt.sh /opt/qt-web

configure-web-in-root: web-qt-in-root
	EMSDK=/opt/qt-web/emsdk cmake -S . -B $(WEB_ROOT_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=/opt/qt-web/lib/cmake/Qt6/qt.toolchain.cmake \
	  -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
	  -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
	  $(WEB_CMAKE_ARGS)

web-in-root: configure-web-in-root
	EMSDK=/opt/qt-web/emsdk cmake --build $(WEB_ROOT_BUILD) -j $(JOBS) --target web_folder
	cp -a $(WEB_ROOT_BUILD)/web/. /root/web-out/
	cp -a $(WEB_ROOT_BUILD)/web-single/lichtbrechung.html /root/web-out/lichtbrechung-eine-datei.html

test-web-in-root: deps-web
	$(call install_missing,$(WEB_TEST_PACKAGES))
	$(MAKE) configure-web-in-root WEB_CMAKE_ARGS=-DLB_WEB_TESTS=ON
	EMSDK=/opt/qt-web/emsdk cmake --build $(WEB_ROOT_BUILD) -j $(JOBS) --target web_folder web_model_tests
	ctest --test-dir $(WEB_ROOT_BUILD) --output-on-failure -L web $(CTEST_ARGS)

# The program's build leaves the tests and the benchmark out; the test
# build adds them to the same folder. Either installs only what it builds
# and make check runs; the targets that run more name what they need.
configure: deps-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure-tests: deps-check
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON $(LAUNCHER)

build: configure
	cmake --build $(BUILD) -j $(JOBS) --target lichtbrechung

build-tests: configure-tests
	cmake --build $(BUILD) -j $(JOBS)

# With a display the program starts; without one a demonstration runs on a
# virtual display and leaves three screenshots.
run: deps-run build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/app/lichtbrechung; \
	else \
	  ./scripts/demo-headless.sh ./$(BUILD)/app/lichtbrechung demo-screenshots; \
	fi

install: deps-run configure
	cmake --build $(BUILD) -j $(JOBS)
	$(SUDO) cmake --install $(BUILD)

# Removes what make install put in place, by the list it wrote.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' $(SUDO) rm -f -- < $(BUILD)/install_manifest.txt
	@echo "removed $$(grep -c '' $(BUILD)/install_manifest.txt) files"

package: configure
	$(call install_missing,dpkg-dev)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# Every test four times: a normal build, one under ASan and UBSan, a normal
# build on Debian 13 (Qt 6.8) in a root kept under /var/cache, and the
# Windows build under Wine; the Debian 13 one beside the others
# (scripts/test-tiers.sh).
test: deps-test deps-windows
	@MAKE="$(MAKE)" ./scripts/test-tiers.sh $(BUILD)

test-plain: deps-test build-tests
	ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS) -LE '$(SKIP_LABELS)' $(CTEST_ARGS)

# The tests' build under ASan and UBSan, for test-sanitized and soak.
build-sanitized: deps-test
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DLICHTBRECHUNG_SANITIZE=ON $(LAUNCHER)
	cmake --build $(SAN_BUILD) -j $(JOBS)

test-sanitized: build-sanitized
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(TEST_JOBS) -LE '$(SKIP_LABELS)' $(CTEST_ARGS)

# A developer's inner loop: the normal build's model, drawing and window
# tests, no desktop and no second build.
check: build-tests
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L check $(CTEST_ARGS)

# Half as many tests at once as the others: make test runs it beside them.
test-debian13: deps-test
	./scripts/debian-root.sh 13 test-plain "SKIP_LABELS=soak|busy" "CTEST_ARGS=$(CTEST_ARGS)" "TEST_JOBS=$(JOBS)"

# The same on Debian testing, whose Qt is the next releases' (not part of
# make test: testing changes under our feet). Run it after touching the
# painting, the input or the window's start.
test-debian-testing: deps-test
	./scripts/debian-root.sh testing test-plain "SKIP_LABELS=soak|busy" "CTEST_ARGS=$(CTEST_ARGS)"

# The random session ten times longer (200,000 events), under the sanitizers.
soak: build-sanitized
	ctest --test-dir $(SAN_BUILD) --output-on-failure -L soak

bench: deps-test build-tests
	./$(BUILD)/bench/lichtbrechung_bench
	$(MAKE) bench-web

# The program in Chromium beside a minimal Qt Widgets program built with
# the same Qt and the program's controls alone (bench/web/web_bench.py), in
# the root.
bench-web:
	$(call install_missing,debootstrap)
	$(WEB_ROOT) bench-web-in-root

bench-web-in-root: deps-web
	$(call install_missing,$(WEB_TEST_PACKAGES))
	$(MAKE) configure-web-in-root WEB_CMAKE_ARGS=-DLB_WEB_BENCH=ON
	EMSDK=/opt/qt-web/emsdk cmake --build $(WEB_ROOT_BUILD) -j $(JOBS) --target web_folder web_bench_folders
	python3 bench/web/web_bench.py $(WEB_ROOT_BUILD)/web $(WEB_ROOT_BUILD)/web-bench/minimal_web \
	  $(WEB_ROOT_BUILD)/web-bench/controls_page $(WEB_ROOT_BUILD)/web-bench/drag_page

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD)
