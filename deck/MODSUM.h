// Model summary: title box, process-control, model and model-control
// summaries; settles the control data.
#pragma once

namespace zek {
void MODSUM();
}  // namespace zek
