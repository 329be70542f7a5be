#include "compare/advice.h"

AdviceLines kAdvice[4] = {
    // The score rose a good deal.
    {"이전보다 점수가 꽤 올랐군요~", "이럴때 일수록 자만 하지 않고!", "공부한 것을 쭉 복습하면서",
     "현 페이스를 유지해야 합니다~!"},
    // It rose, but not by much.
    {"이전보다 점수가 올랐군요~", "하지만 많은 차이는 없네요^-^", "공부법을 다시한번 살펴 보거나",
     "더 열심히 해야할 것 같네요~!"},
    // The same or a little lower.
    {"이전 점수와 같거나 조금 떨어", "졌군요!! 슬럼프라고 생각 할 수",
     "있지만 열심히 하지 않았다면", "반성하고 열심히 하셔야합니다!"},
    // It fell considerably.
    {"이전 점수 보다 점수가 상당히", "떨어졌군요!! 공부상태를 다시", "한번 살펴 보세요~! 영어를",
     "게을리 공부해서는 안됩니다!!"},
};

int AdviceIndex(int difference, int upperThreshold, int lowerThreshold) {
  if (difference > upperThreshold) return 0;
  if (difference > 0) return 1;
  if (difference > lowerThreshold) return 2;
  return 3;
}
