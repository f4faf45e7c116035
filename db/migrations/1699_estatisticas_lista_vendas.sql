-- The pre-contract list joins the sale to persons, branches, the seller's career, the request and the
-- referral. A table never analyzed is taken for ten pages of rows whatever it holds, so on a new base the
-- list's plan was costed far above its work and paid a JIT compilation on every search (about 200 ms),
-- though its scans already use the sale's indexes. Analyzed once here, an empty table is known as empty;
-- autovacuum keeps the figures of the tables that fill up.
analyze comVenda;
analyze comVendaIndicacao;
analyze cpdSolicitacao;
analyze cntContrato;
analyze tbgPessoa;
analyze tbgPessoaFisica;
analyze tbgPessoaJuridica;
analyze tbgFilial;
analyze segVisibilidadeFilial;
analyze dbFolha.folFuncionario;
analyze dbFolha.folCarreira;
analyze dbFolha.folCargo;
