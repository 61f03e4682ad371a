#NAME	"Test En-Ru"
#INDEX_LANGUAGE	"English"
#CONTENTS_LANGUAGE	"Russian"

abandon
	[m0][b]abandon[/b] {{noun}} [c][i]\[ə'bændən\][/i][/c] [s]abandon.wav[/s]
	[m1]1) [p]гл.[/p] [trn]покидать[/trn]
	[m2][*][ex][lang id=1033]to ~ one's family[/lang][/ex][/*]
	[m1]2) см. <<abandonment>>

colo(u)r
{to }look after
	[m1][trn]цвет[/trn] [ref]hue[/ref]
