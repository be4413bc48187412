#!/usr/bin/env bash
# Fonts come from npm at set-up; filled in with the font packages.
exit 0
