#pragma once
// The second file of this name.
