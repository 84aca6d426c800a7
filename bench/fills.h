// pixaro-bench, fills: the filled polygon of 65535 points and flood fills, timed on the
// headless display against a bar over the same area, with the growth of peak memory.
#pragma once

void bench_fills();  // opens graphs of its own; call it with no graph open
