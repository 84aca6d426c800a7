// pixaro-bench, program passes: one function per snow program that times one flake pass
// on the headless display and prints it against its budget.
#pragma once

void bench_snow_house_pass();   // one pass of 1000 flakes without the 25 ms sleep
void bench_snow_scenes_pass();  // one scene-2 pass of 2500 flakes
