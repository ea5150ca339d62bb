// Printers of the configuration and present values of a module's inputs,
// analog outputs and digital outputs.
#pragma once

#include "platform/strings.h"

// An empty line, then one line per range text: number, kind, range word (or
// the raw code) and the software switch at the same position.
void PrintInputsConfiguration(const CStringArray& arrRanges, const CStringArray& arrSwitches);
void PrintInputValues(const CStringArray& arrValues);
// An empty line, then one line per output 1..nCount; a list shorter than
// nCount gives its size message instead of the table.
void PrintAnalogOutputsConfiguration(const CStringArray& arrHardwareSwitches, const CStringArray& arrSoftwareSwitches,
                                     const CStringArray& arrRanges, int nCount);
void PrintAnalogOutputValues(const CStringArray& arrValues);
void PrintDigitalOutputsConfiguration(const CStringArray& arrHardwareSwitches, const CStringArray& arrSoftwareSwitches,
                                      const CStringArray& arrRanges, int nCount);
void PrintDigitalOutputValues(const CStringArray& arrValues);
// An empty line, then "<title> <n> = <value>" per value.
void PrintValueList(const CStringArray& arrValues, const CString& strTitle);
