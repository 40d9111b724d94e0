#!/usr/bin/env bash
# Runs the browser tests (tests/web) in Debian's Chromium, with their npm
# packages installed exactly as the lock file pins them. BUILD_DIR (the
# native build, for the sim) and WEB_SITE_DIR (the site) say what to test.
set -euo pipefail
export BUILD_DIR=$(realpath "${BUILD_DIR:-build}")
export WEB_SITE_DIR=$(realpath "${WEB_SITE_DIR:-build-web/site}")
cd "$(dirname "$0")/../tests/web"
npm ci --no-audit --no-fund --prefer-offline --loglevel=error
exec node --test --test-concurrency=1 .
