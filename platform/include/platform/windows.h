// Everything a program written for the framework includes: the platform's types, kernel
// services, window system, GDI, DirectDraw and multimedia services, under the names and
// values those programs use. Each area's header says what it implements and leaves out.
#pragma once

#include "platform/ddraw.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/mmsystem.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "platform/win_types.h"
