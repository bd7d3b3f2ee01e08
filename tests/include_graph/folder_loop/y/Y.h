#pragma once

#include "Z.h"
