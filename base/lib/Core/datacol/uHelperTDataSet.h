// Tests of the platform's data set that the framework's data sets share.
#pragma once

class TDataSet;

class TDataSetHelper {
 public:
  TDataSetHelper() = delete;
  // True when none of the data set's fields is persistent (also for none).
  static bool HasDefaultFields(TDataSet* ADataSet);
};
