#pragma once
#include "core/frmSimples.h"
#include "registries/enderecos/NivelEndereco.h"

#include <array>

// Homologation of the address rows not yet validated, level by level: a row is corrected and marked
// homologated, or merged into a replacement picked in the registry.
class TfrmHomologaEndereco : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmHomologaEndereco(QWidget *parent = nullptr);

    struct Aba {
        NivelEndereco nivel;
        QWidget *pagina = nullptr;
        QTreeWidget *lista = nullptr;
        std::array<QLineEdit *, 5> campos{};   // name, CEP / UF, neighbourhood, city, UF (as the level has them)
        std::array<bool, 5> editavel{};
        QToolButton *btnSubstituto = nullptr;
        QPushButton *btnEditar = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr;
        int idLista = 0, idPaiLista = 0, idNovo = 0, idPaiNovo = 0;
    };

    QTabWidget *pgcAbas;
    std::array<Aba, 4> Abas;   // Logradouros, Bairros, Cidades, Estados

    Aba &AbaAtual();
    void MontaLista(Aba &a);
    void Editar(Aba &a);
    void EscolheSubstituto(Aba &a);
    // Reads the replacement row into the fields and its parent into idPaiNovo.
    void MostraSubstituto(Aba &a, int id);
    void Salvar(Aba &a);
    void Encerra(Aba &a);   // ends the editing: fields read-only and cleared, buttons off

    // Opened in the main window's area, it takes this size: wide enough for the tabs and the street columns.
    QSize sizeHint() const override;

protected:
    void FormShow() override;
};
