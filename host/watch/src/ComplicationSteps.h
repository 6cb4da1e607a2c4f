#pragma once

#include "Steps.h"

#include <ostream>

namespace watchhost {

// "complications": which complications the watch face shows.
StepAction readComplications(Fields& fields, Stage& stage);
// "complicationRequest": the platform asks the extension's data source about one complication.
StepAction readComplicationRequest(Fields& fields, Stage& stage);

// The platform knows the extension's data source before anything runs; it makes it on the
// first request.
void registerComplicationDataSource();

// The complication reloads since the last report, each with the entry that the data source
// then gave.
void printComplicationReloads(std::ostream& out);

} // namespace watchhost
