#pragma once
// Which currency a reward pays out in (boxed into ShowFlyEffect).

enum class CurrencyType : int {
    Cash = 0,
    Diamond = 1,
};
