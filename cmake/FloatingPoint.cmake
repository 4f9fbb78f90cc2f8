# The same seed must give the same race on every compiler and CPU the game
# builds for. A compiler may fuse a multiply and an add into one instruction
# with a single rounding (on ARM64, or x86 with FMA enabled), which changes
# the last bits of the physics and so the race; contraction is off for every
# target. Nothing here relaxes IEEE semantics either (no -ffast-math).
add_compile_options(-ffp-contract=off)
