-- Foreign keys of the pre-contract's key columns.
do $$
declare
    r record;
begin
    for r in select * from (values
        ('comgestaocpfsvendas', 'idusuario', 'segusuario', 'idpessoa'),
        ('compromocaoindicouganhoustatusadimplencia', 'idstatusadimplencia', 'comstatusadimplencia', 'idstatusadimplencia'),
        ('comtipovenda', 'idoperacaocpd', 'cpdoperacao', 'idoperacao'),
        ('comvenda', 'idbancodebito', 'tbgbanco', 'idbanco'),
        ('comvenda', 'idgenero', 'tbggenero', 'idgenero'),
        ('comvenda', 'idlogradouro', 'tbglogradouro', 'idlogradouro'),
        ('comvenda', 'idmotivocompra', 'tbgmotivocompra', 'idmotivocompra'),
        ('comvenda', 'idmotivocompra2', 'tbgmotivocompra', 'idmotivocompra'),
        ('comvenda', 'idpromocao', 'compromocaovendacarenciavaloradesao', 'idpromocao'),
        ('comvenda', 'idprotocolo', 'proprotocolo', 'idprotocolo'),
        ('comvenda', 'idreligiao', 'tbgreligiao', 'idreligiao'),
        ('comvenda', 'idservico', 'cntservico', 'idservico'),
        ('comvenda', 'idultimapublicidade', 'tbgultimapublicidade', 'idultimapublicidade'),
        ('comvenda', 'idultimapublicidade2', 'tbgultimapublicidade', 'idultimapublicidade'),
        ('comvenda', 'idusuarioalteracao', 'segusuario', 'idpessoa'),
        ('cpdrejeicao', 'idusuariorejeita', 'segusuario', 'idpessoa'),
        ('cpdrejeicao', 'idusuarioretifica', 'segusuario', 'idpessoa'),
        ('cpdsolicitacao', 'idfilialadm', 'tbgfilialadministrativa', 'idfilialadministrativa'),
        ('compromocaovendacarenciavaloradesaocargo', 'idcargo', 'dbfolha.folcargo', 'idcargo')
    ) k (tabela, coluna, alvo, chave) loop
        if not exists (select 1 from pg_constraint c join pg_attribute a on a.attrelid = c.conrelid and a.attnum = c.conkey[1]
                        where c.conrelid = r.tabela::regclass and c.contype = 'f' and a.attname = r.coluna) then
            execute format('alter table %s add constraint %I foreign key (%I) references %s (%I)',
                           r.tabela, 'fk_' || r.tabela || '_' || r.coluna, r.coluna, r.alvo, r.chave);
        end if;
    end loop;
end $$;
