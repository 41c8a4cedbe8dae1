#include "plugin/Velmo.h"

void Velmo::ClearHalfbandStates()
{
  // Histories only: each filter keeps its offset and its sign, and the recursive sections keep
  // their state.
  mUpFilters.Reset();
  mDownFilters.Reset();
  mDecimators.Reset();
}
