#include "imaging/picture.h"
