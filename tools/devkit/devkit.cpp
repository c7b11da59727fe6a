#include "devkit/devkit.hpp"
