# SPDX-License-Identifier: GPL-3.0-or-later
# make run   installs missing Debian packages, builds, starts the program
# make test  the same set-up, then every test through CTest
# make bench the same set-up, then the drag benchmark

BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# More arguments for ctest, e.g. CTEST_ARGS='-R desktop', and the labels of
# tests make test leaves out (the soak has a target of its own).
CTEST_ARGS ?=
SKIP_LABELS ?= soak

# Build: compiler, CMake, Qt 6 Widgets. Fonts: Open Sans for the captions,
# DejaVu for the Greek letters.
# Tests: Xvfb, xdotool and ImageMagick for the end-to-end runs on a real X
# server; the German, French and American locales the number tests switch to;
# a session bus, the AT-SPI registry and pyatspi to read the window as a
# screen reader does; weston, XWayland, sway, xfwm4 and xfce4-panel, Qt's
# Wayland platform, xrdb and wmctrl for the desktops the program is started
# on (and changed under it); dpkg-dev, lintian, appstream,
# desktop-file-utils and man-db to build and check the Debian package;
# debootstrap for the Debian 13 root the suite runs in as well.
PACKAGES := cmake g++ make pkgconf qt6-base-dev libgl-dev libxcb1-dev fonts-open-sans fonts-dejavu-core \
            xvfb xauth xdotool imagemagick openbox x11-utils xclip locales-all \
            dbus at-spi2-core python3-pyatspi \
            weston xwayland qt6-wayland x11-xserver-utils sway wmctrl xfwm4 xfce4-panel \
            dpkg-dev lintian appstream desktop-file-utils man-db \
            debootstrap

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run install package test test-plain test-sanitized test-debian13 soak bench clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# With a display the program starts; without one a demonstration runs on a
# virtual display and leaves three screenshots.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/app/lichtbrechung; \
	else \
	  ./scripts/demo-headless.sh ./$(BUILD)/app/lichtbrechung demo-screenshots; \
	fi

install: build
	$(SUDO) cmake --install $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

# Every test three times: a normal build, one under ASan and UBSan, and a
# normal build on Debian 13 (Qt 6.8) in a root kept under /var/cache.
test: test-plain test-sanitized test-debian13

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE '$(SKIP_LABELS)' $(CTEST_ARGS)

test-sanitized: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLICHTBRECHUNG_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) -LE '$(SKIP_LABELS)' $(CTEST_ARGS)

test-debian13: deps
	./scripts/debian13.sh test-plain "SKIP_LABELS=soak|busy" "CTEST_ARGS=$(CTEST_ARGS)"

# The random session ten times longer (200,000 events), under the sanitizers.
soak: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLICHTBRECHUNG_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -L soak

bench: build
	./$(BUILD)/bench/lichtbrechung_bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
