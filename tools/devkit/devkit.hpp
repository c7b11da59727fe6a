#pragma once
// The developer kit: writers of the game's files for tests, fixtures, benchmarks and the local
// game server. Include the writer you need: "devkit/state_writer.hpp", "devkit/settings_writer.hpp".
