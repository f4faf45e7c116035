-- The payments and post-sale mailbox passwords and the group web server's upload key join the outside
-- parties' secrets kept on the server: given out to the users of the actions that send those e-mails
-- (post-sale, the legal-entity boletos, the top-up receipts) or keep files on the web server (document list,
-- user messages, the services' cancellation terms, the company's procedures).
insert into segSegredoExterno (nmSecao, nmChave, nmParametro, cdAcoes, dsRecusa) values
    ('E-mail', 'SenhaPagamentos', 'E-MAIL - SENHA PAGAMENTOS',
     '{104240011, 104240010, 104240000, 107051017, 109000198, 107050002, 107051016}',
     'Sem permissão para enviar e-mails pela caixa de pagamentos.'),
    ('E-mail', 'SenhaPosVenda', 'E-MAIL - SENHA POS VENDA',
     '{104240011, 104240010, 104240000, 107051017}',
     'Sem permissão para enviar e-mails pela caixa de pós-venda.'),
    ('ServidorWeb', 'ChaveUpload', 'SERVIDOR WEB - CHAVE DE UPLOAD',
     '{109000236, 109000237, 102031300, 102032000, 102032001, 102032002, 109000003}',
     'Sem permissão para enviar arquivos ao servidor web.')
on conflict (nmSecao, nmChave) do update set nmParametro = excluded.nmParametro, cdAcoes = excluded.cdAcoes,
                                         dsRecusa = excluded.dsRecusa;
