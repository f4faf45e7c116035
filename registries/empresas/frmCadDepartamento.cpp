/*
 * Declares the department registry to its base form, with a select of its own because the grid
 * also shows the responsible person's name. The constructor describes the name field, the list of
 * responsible users, the searches and the grid columns.
 */
#include "registries/empresas/frmCadDepartamento.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

QV_REGISTRA_TELA(TfrmCadDepartamento);

TfrmCadDepartamento::TfrmCadDepartamento(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgDepartamento"), QStringLiteral("idDepartamento"));
    // The left join keeps departments without a responsible person, and coalesce gives them a
    // text. The closing "where 1 = 1" lets further conditions be appended with "and".
    SelectDescrito = QStringLiteral("select D.idDepartamento, D.idResponsavel, D.nmDepartamento,"
                                    " coalesce(P.nmPessoa, 'SEM RESPPONSÁVEL') as \"Responsável\""
                                    " from tbgDepartamento D left join tbgPessoa P on P.idPessoa = D.idResponsavel where 1 = 1");
    LimiteDescrito = 50;
    edtNome = CampoTexto(QStringLiteral("nmDepartamento"), QStringLiteral("Nome*"));
    // Applied after CampoTexto has created the description.
    CampoDescrito(QStringLiteral("nmDepartamento")).maiusculas = true;
    CampoDescrito(QStringLiteral("nmDepartamento")).apara = true;
    // The key is the user's idPessoa, since idResponsavel points to tbgPessoa and not to the
    // login. Only active users are offered. The branch name goes through coalesce because one null
    // would turn the whole concatenated text into null.
    cmbResponsavel = CampoLista(QStringLiteral("idResponsavel"), QStringLiteral("Responsável"),
                                QStringLiteral("select U.idPessoa as chave, trim(U.nmLogin) || ' - ' || trim(P.nmPessoa) || ' , '"
                                               " || trim(coalesce(F.nmFilial, '')) as texto from segUsuario U"
                                               " join tbgPessoa P on P.idPessoa = U.idPessoa"
                                               " left join tbgFilial F on F.idFilial = U.idFilial where U.flAtivo order by U.nmLogin"),
                                QStringLiteral("- SEM USUÁRIO RESPONSÁVEL -"));
    // Searches name the columns with the aliases D and P of the select above.
    AdicionaBuscaPorColuna(QStringLiteral("Departamento"), QStringLiteral("D.nmDepartamento"));
    AdicionaBuscaPorColuna(QStringLiteral("Responsável"), QStringLiteral("P.nmPessoa"));
    // Grid columns use the names of the result, so "Responsável" must match the alias in the
    // select.
    AdicionaColunaGrade(QStringLiteral("nmDepartamento"), QStringLiteral("Departamento"), 300);
    AdicionaColunaGrade(QStringLiteral("Responsável"), QStringLiteral("Responsável"), 200);
}
