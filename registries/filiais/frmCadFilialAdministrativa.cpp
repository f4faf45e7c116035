/*
 * Describes the administrative branch registry to the inherited form: the constructor names the
 * table, its procedures and the select, then adds the fields, the searches and the grid columns.
 * The class overrides none of the form's steps, so a change in what is loaded, required or listed
 * is made in this description. Column names tie the parts together, since a field is created under
 * its column and later looked up by it.
 */
#include "registries/filiais/frmCadFilialAdministrativa.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadFilialAdministrativa);

TfrmCadFilialAdministrativa::TfrmCadFilialAdministrativa(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgFilialAdministrativa"), QStringLiteral("idFilialAdministrativa"),
                   QStringLiteral("SPItbgFilialAdministrativa2"), QStringLiteral("SPUtbgFilialAdministrativa2"),
                   QStringLiteral("SPDtbgFilialAdministrativa"));
    DirecaoChaveInclusao = db::ParamDir::InOut;
    DirecaoRetornoInclusao = db::ParamDir::InOut;
    // The joins are inner ones, so a row whose company, regional, coordinator or coordinator's
    // person is missing does not appear in the result. The coordinator's name is reached in two
    // steps, through idPessoaFisica to vwPessoa. The closing "where 1 = 1" lets a further
    // condition be appended with "and".
    SelectDescrito = QStringLiteral("select A.*, E.nmRazaoSocial, R.nmRegional, P.nmPessoa"
                                    " from tbgFilialAdministrativa A join tbgEmpresa E on E.idEmpresa = A.idEmpresa"
                                    " join tbgRegional R on R.idRegional = A.idRegional"
                                    " join TbgCoordenador C on C.idCoordenador = A.idCoordenador"
                                    " join vwPessoa P on P.idPessoa = C.idPessoaFisica where 1 = 1");
    OrdemDescrita = QStringLiteral("A.nmFilialAdministrativa");

    edtNome = CampoTexto(QStringLiteral("nmFilialAdministrativa"), QStringLiteral("Nome da Filial Administrativa"));
    edtNome->setMaxLength(90);
    CampoDescrito(QStringLiteral("nmFilialAdministrativa")).apara = true;
    // The text kept in obrigatorio is the message for a missing name, so filling it is also what
    // marks the field as required.
    CampoDescrito(QStringLiteral("nmFilialAdministrativa")).obrigatorio = QStringLiteral("Informe o Nome Da Filial Administrativa");
    // The list shows administrative branches with coordinator, regional and company: all three are
    // needed, and a new one proposes none of them.
    const struct { QComboBox **lista; const char *coluna, *rotulo, *sql, *cadastro, *obrigatorio; } listas[] = {
        {&cmbCoordenador, "idCoordenador", "Coordenador",
         "select C.idCoordenador as chave, P.nmPessoa as texto from TbgCoordenador C join vwPessoa P"
         " on P.idPessoa = C.idPessoaFisica order by P.nmPessoa",
         "TfrmCadCoordenador", "Selecione o Coordenador da Filial Administrativa."},
        // a deactivated regional or company already chosen stays listed, so the row can be saved as it is
        {&cmbRegional, "idRegional", "Regional",
         "select idRegional as chave, nmRegional as texto from tbgRegional where flDesativada = false"
         " or idRegional = :atual order by nmRegional",
         "TfrmCadRegional", "Selecione a Regional da Filial Administrativa."},
        {&cmbEmpresa, "idEmpresa", "Empresa",
         "select idEmpresa as chave, trim(nmRazaoSocial) || ' / ' || rtrim(coalesce(cdCNPJBasico, '')) as texto"
         " from tbgEmpresa where flDesativado = false or idEmpresa = :atual order by nmRazaoSocial",
         "TfrmCadEmpresa", "Selecione a Empresa da Filial Administrativa."},
    };
    // Each entry holds the address of a member pointer, so assigning through l.lista sets
    // cmbCoordenador, cmbRegional or cmbEmpresa itself. The field has to be created before
    // CampoDescrito looks it up by the same column.
    for (const auto &l : listas) {
        const QString coluna = QString::fromLatin1(l.coluna);
        *l.lista = CampoListaCadastro(coluna, QString::fromUtf8(l.rotulo), QString::fromUtf8(l.sql),
                                      QString::fromLatin1(l.cadastro));
        // Taken by reference: a copy would leave the stored description without the message and
        // the flag set below.
        CampoCadastro &c = CampoDescrito(coluna);
        c.obrigatorio = QString::fromUtf8(l.obrigatorio);
        c.nadaAoIncluir = true;
    }
    chkDesativada = CampoMarca(QStringLiteral("flDesativada"), QStringLiteral("Desativada"));

    // Searches name their columns with the aliases A, E, R and P of SelectDescrito, so renaming an
    // alias there means changing it here too.
    AdicionaBuscaPorColuna(QStringLiteral("Filial Administrativa"), QStringLiteral("A.nmFilialAdministrativa"));
    AdicionaBuscaPorColuna(QStringLiteral("Empresa"), QStringLiteral("E.nmRazaoSocial"));
    AdicionaBuscaPorColuna(QStringLiteral("Regional"), QStringLiteral("R.nmRegional"));
    AdicionaBuscaPorColuna(QStringLiteral("Coordenador"), QStringLiteral("P.nmPessoa"));
    // Grid columns go by the names in the result, without an alias; nmPessoa is the coordinator's
    // name.
    AdicionaColunaGrade(QStringLiteral("nmFilialAdministrativa"), QStringLiteral("Filial ADM"), 250);
    AdicionaColunaGrade(QStringLiteral("nmRazaoSocial"), QStringLiteral("Empresa"), 250);
    AdicionaColunaGrade(QStringLiteral("nmRegional"), QStringLiteral("Regional"), 250);
    AdicionaColunaGrade(QStringLiteral("nmPessoa"), QStringLiteral("Coordenador"), 250);
}
