#pragma once

#include "Y.h"
