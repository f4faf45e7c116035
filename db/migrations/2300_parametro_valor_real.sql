-- A parameter's real value is a figure of the business (a minimum, a rate, a limit): finite and within
-- what a figure can be. A negative value is a meaning of its own parameter, so it stays allowed here.
select fnAdicionaRestricaoDeValor('cntparametro'::regclass, 'vlreal', 'finito');
select fnAdicionaRestricaoDeValor('cntparametro'::regclass, 'vlreal', 'faixa', -1e15, 1e15);
