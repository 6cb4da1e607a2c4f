#pragma once

#include "Steps.h"

namespace watchhost {

// The steps in which the scenario plays the watch around the extension's interface: the
// watch's model, the phone's keychain item, the user's locale, the extension's state, the
// user's taps, picker turns, swipes and going back, a complication launch and the watch-face
// library's answer.
StepAction readModel(Fields& fields, Stage& stage);
StepAction readKeychain(Fields& fields, Stage& stage);
StepAction readLocale(Fields& fields, Stage& stage);
StepAction readApplication(Fields& fields, Stage& stage);
StepAction readTap(Fields& fields, Stage& stage);
StepAction readPicker(Fields& fields, Stage& stage);
StepAction readSwipe(Fields& fields, Stage& stage);
StepAction readBack(Fields& fields, Stage& stage);
// A screen the storyboard links to, opened in front of the one there.
StepAction readOpen(Fields& fields, Stage& stage);
StepAction readComplicationLaunch(Fields& fields, Stage& stage);
StepAction readWatchFaceAnswer(Fields& fields, Stage& stage);

} // namespace watchhost
