# Velto: `make run` sets up and starts the editor; `make test` sets up and runs every test.
SHELL := /bin/bash
HOST_BUILD := build/host
JOBS ?= $(shell nproc)

.PHONY: setup build build-web build-host mcp run web test test-format test-host test-unit test-types test-e2e bench clean install uninstall

setup:
	@scripts/setup

build: setup build-web build-host

build-web:
	npm run build
	tools/mcp/build

build-host:
	cmake -S host -B $(HOST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(HOST_BUILD) -j $(JOBS)
	scripts/stage-resources $(HOST_BUILD)

# The assistant's MCP server, staged as resources/dist-mcp/velto-mcp.mjs.
mcp: setup
	tools/mcp/build
	scripts/stage-resources $(HOST_BUILD)

run: build
	@scripts/run-editor $(HOST_BUILD)/velto

web: setup build-web
	npx vite preview --host 127.0.0.1 --port 4173 --strictPort

test: build
	$(MAKE) --no-print-directory test-format test-host test-types test-unit test-e2e

# The host's C++ keeps the layout of .clang-format (clang-format -i fixes it).
test-format:
	@git ls-files 'host/*.cpp' 'host/*.h' | xargs clang-format --dry-run --Werror


test-host:
	cd $(HOST_BUILD) && ctest --output-on-failure -j $(JOBS)

test-types:
	npm run typecheck

test-unit:
	npx vitest run

test-e2e:
	npx vitest run --config vitest.e2e.config.ts --passWithNoTests

bench: build
	@for b in bench/*/run; do echo "== $$b"; $$b || exit 1; done

# Installs the built editor for this user (PREFIX=~/.local by default) with a
# desktop entry and the ".velto" file type; builds first if nothing is built.
PREFIX ?= $(HOME)/.local
install:
	@if [ ! -x $(HOST_BUILD)/velto ]; then $(MAKE) --no-print-directory build; fi
	scripts/install-desktop "$(PREFIX)" $(HOST_BUILD)

uninstall:
	scripts/uninstall-desktop "$(PREFIX)"

clean:
	rm -rf build dist dist-runtime dist-mcp
