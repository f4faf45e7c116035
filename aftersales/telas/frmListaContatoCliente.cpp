/*
 * Previews a contact list of clients, narrowed by three dependent combo boxes. Each box is filled
 * from the choices above it, so the order regional, administrative branch, branch has to be kept
 * whenever they are reloaded. The preview button copies the choices into a filter, opens the
 * query, loads the report model with it and shows the result.
 */
#include "aftersales/telas/frmListaContatoCliente.h"

#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"

#include <QComboBox>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmListaContatoCliente);

TfrmListaContatoCliente::TfrmListaContatoCliente(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Telemarketing  - Clientes em Dias"), parent)
{
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    // activated is emitted only for a choice made by the user, so filling the boxes from code does
    // not start this chain. MontaFilial comes last because it reads the administrative branch that
    // MontaFilialAdm has just reloaded.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] {
            MontaFilialAdm();
            MontaFilial();
        });
    });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFilial(); }); });
}

// Fills from the top down, as each list takes its parameters from the boxes before it.
void TfrmListaContatoCliente::FormShow()
{
    TfrmImpContratoPai::FormShow();
    MontaRegional();
    MontaFilialAdm();
    MontaFilial();
}

void TfrmListaContatoCliente::MontaRegional()
{
    Preenche(cbbRegional, aftersales::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
             QStringLiteral("-- TODAS AS REGIONAIS --"), {{QStringLiteral("usu"), Local->idUsuario}});
}

void TfrmListaContatoCliente::MontaFilialAdm()
{
    // The chosen regional travels as an array parameter, built from its single key by ListaDaChave
    // and ArrayDeChaves.
    Preenche(cbbFilialAdm, aftersales::SqlFiliaisAdmVisiveis(false), QStringLiteral("idFilialAdministrativa"),
             QStringLiteral("nmFilialAdministrativa"), QStringLiteral("-- TODAS AS FILIAIS ADM. --"),
             {{QStringLiteral("usu"), Local->idUsuario},
              {QStringLiteral("reg"), db::ArrayDeChaves(aftersales::ListaDaChave(ui::CbbChaveEscolhida(cbbRegional)))}});
}

void TfrmListaContatoCliente::MontaFilial()
{
    // Every branch, deactivated ones too.
    Preenche(cbbFilial, aftersales::SqlFiliaisVisiveis(true), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
             QStringLiteral("-- TODAS AS FILIAIS --"),
             {{QStringLiteral("usu"), Local->idUsuario},
              {QStringLiteral("reg"), db::ArrayDeChaves(aftersales::ListaDaChave(ui::CbbChaveEscolhida(cbbRegional)))},
              {QStringLiteral("fa"), db::ArrayDeChaves(aftersales::ListaDaChave(ui::CbbChaveEscolhida(cbbFilialAdm)))}});
}

void TfrmListaContatoCliente::btnVisualizarClick()
{
    aftersales::FiltroListaContato f;
    f.idUsuario = Local->idUsuario;
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    // The query and the report are declared outside the block below because both must still exist
    // when Mostra runs. The report is destroyed before the query it was loaded with.
    db::Query q;
    report::Report r;
    {
        // The wait notice lives as long as this block: it is gone before the preview opens, and
        // also on the early return.
        Carregando espera(QStringLiteral("Gerando visualização...\rAguarde..."));
        aftersales::AbreListaContato(q, f);
        if (!CarregaModelo(r, QStringLiteral("ListaClienteContato"), QStringLiteral("ListaContato"), q))
            return;
        // The report receives the visible texts, so an unfiltered level prints its "-- TODAS ...
        // --" entry.
        r.setVariable(QStringLiteral("Regional"), cbbRegional->currentText());
        r.setVariable(QStringLiteral("FilialAdm"), cbbFilialAdm->currentText());
        r.setVariable(QStringLiteral("Filial"), cbbFilial->currentText());
    }
    Mostra(r);
}
