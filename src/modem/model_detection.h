// Reading the model name from the modem's information page.
#pragma once

namespace qirvel {

struct AppContext;
class MainView;

// For the selection window's detect button. Returns readPageTable's result; 0 on no answer or
// refused password (both reported in a message box).
int detectModel(AppContext& context);

// For the main window and the traffic meter; also updates the model label and, on failure,
// the information area.
int readFirmwareVersion(AppContext& context, MainView& view);

}  // namespace qirvel
