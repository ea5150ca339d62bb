// The model check that the module commands run first. The read commands only
// need to know whether the module passed; the setting commands must also tell
// a module that did not answer from one of another model, since a silent
// setting command would look like success.
#pragma once

class CModuleLink;

enum class ModelCheckResult {
    Accepted,    // the catalogue holds the model and hardware pair
    OtherModel,  // both registers read; the model line has been printed
    NoAnswer,    // a read failed; nothing has been printed
};

// Reads the model code and the hardware revision and prints the model line
// once both are read.
ModelCheckResult CheckModelOver(const CModuleLink& link);

// The model check of a setting command: true when the module is accepted.
// A module that did not answer is reported; one of another model has shown
// its model line.
bool CheckModelBeforeSetting(const CModuleLink& link);

// "Failed to get module model" after an empty line; false.
bool ReportModelNotRead();
