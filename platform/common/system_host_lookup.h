// The host look-up each side of the platform layer supplies; LookUpHostIpv4
// calls it unless a test installed a hook. Same contract as LookUpHostIpv4.
#pragma once

#include "platform/strings.h"

int LookUpHostBySystem(const CString& strName, CString& strAddress);
